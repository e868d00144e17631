#pragma once
// Every command a user can bind to keys: its stored id, its texts, its cheat-sheet section, its
// fixed menu key and the narrower command it stands for.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "MessageList/ListAction.h"
#include "Support/Json.h"
#include "Surfaces/GoToDestination.h"
#include "Surfaces/RawValueCodec.h"
#include "Surfaces/ReaderCommand.h"
#include "Surfaces/ShortcutGroup.h"
#include "Surfaces/TriageAction.h"

namespace corvane {

// The declaration order is behaviour: keymaps are searched, conflicts scanned and cheat-sheet
// rows listed in it.
class ShortcutAction {
public:
    enum Value : std::uint8_t {
        next,
        previous,
        goToInbox,
        search,
        undo,
        cheatSheet,
        archive,
        delete_,
        star,
        toggleRead,
        snooze,
        replyLater,
        setAside,
        reply,
        replyAll,
        forward,
        compose,
        moveToFolder,
        junk,
        pin,
        mute,
        extendDown,
        extendUp,
        noReplyNeeded,
        goToSnoozed,
        goToDrafts,
        goToToReply,
        goToFlagged,
        toggleQuoted,
        toggleMessage,
        expandAll,
        collapseAll,
        unreadOnly,
        openInNewWindow,
        allProfiles,
        toggleProfileStamps,
    };

    constexpr ShortcutAction(Value value) : value_(value) {}  // NOLINT: implicit like an enum case
    constexpr operator Value() const { return value_; }       // NOLINT: switch and compare as the case

    // The stored id: the case name ("delete" for delete_).
    std::string_view rawValue() const;
    // Exactly one of the 36 ids; nullopt otherwise.
    static std::optional<ShortcutAction> fromRawValue(std::string_view text);
    // The 36 actions in declaration order.
    static std::span<const ShortcutAction> allCases();

    // The menu and settings title.
    std::string_view title() const;
    std::string_view symbolName() const;
    ShortcutGroup group() const;
    // The fixed menu key as this platform writes it ("Ctrl+R"), or nullopt for the actions
    // without one.
    std::optional<std::string> menuShortcutText() const;

    // The command the action stands for; at most one of these is set, and none for the nine
    // actions the app carries out itself.
    std::optional<TriageAction> triageAction() const;
    std::optional<ListAction> listAction() const;
    std::optional<GoToDestination> goToDestination() const;
    std::optional<ReaderCommand> readerCommand() const;

private:
    Value value_;
};

template <>
struct JsonCodec<ShortcutAction> : RawValueCodec<ShortcutAction> {};

}  // namespace corvane
