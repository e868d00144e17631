#pragma once
// The mailbox kinds the sidebar, menus, command palette and folder pickers show, each with its
// title, symbol and tint.
#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "Accounts/SpecialUse.h"
#include "Kit/core/StationeryPalette.h"

namespace corvane {

class MailboxGlyph {
public:
    enum Value {
        allInboxes, inbox, primary, updates, promotions, paperTrail, screener, flagged, snoozed, toReply,
        setAside, drafts, sent, archive, allMail, junk, trash, outbox, folder, smartFolder
    };

    constexpr MailboxGlyph(Value value) : value_(value) {}  // NOLINT: implicit like an enum case
    constexpr operator Value() const { return value_; }    // NOLINT: switch and compare as the case

    // A server mailbox's glyph from its role; no role is a plain folder.
    static MailboxGlyph fromSpecialUse(std::optional<SpecialUse> role);
    static std::span<const MailboxGlyph> allCases();

    std::string_view title() const;
    std::string_view symbolName() const;
    // The themed accent, or one of the fixed colours.
    struct Tint {
        bool isAccent;
        FixedColor fixed;
    };
    Tint tint() const;

private:
    Value value_;
};

}  // namespace corvane
