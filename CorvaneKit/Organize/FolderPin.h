#pragma once
// One server folder of one account placed among the sidebar favourites.
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "Accounts/Mailbox.h"
#include "Support/Json.h"
#include "Support/Uuid.h"

namespace corvane {

struct FolderPin {
    Uuid id;  // the pin's identity: two pins of one folder are two pins
    Uuid accountID;
    std::string path;  // as the account's mailbox list holds it
    std::string name;  // the folder's display name when pinned or last refreshed

    FolderPin() = default;
    FolderPin(Uuid id, Uuid accountID, std::string path, std::string name);
    // A new pin (fresh id) for a mailbox of the account, named by its display name.
    FolderPin(Uuid accountID, const Mailbox& mailbox);

    // The mailbox of the account's current list the pin points to: its path, else a selectable
    // mailbox of its name (letter case ignored, the same depth preferred); none when gone.
    std::optional<Mailbox> resolve(std::span<const Mailbox> mailboxes) const;
    // The pin with the path and display name of the mailbox it resolves to, when either changed;
    // none when nothing changed or the folder is gone.
    std::optional<FolderPin> refreshed(std::span<const Mailbox> mailboxes) const;

    friend bool operator==(const FolderPin&, const FolderPin&) = default;
};

// {"id", "accountID", "path", "name"}: all written, all required.
template <>
struct JsonCodec<FolderPin> {
    static void write(const JsonWriter& out, const FolderPin& value);
    static JsonResult<FolderPin> read(const JsonReader& in);
};

}  // namespace corvane

template <>
struct std::hash<corvane::FolderPin> {
    std::size_t operator()(const corvane::FolderPin& value) const noexcept;
};
