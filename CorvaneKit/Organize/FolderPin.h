#pragma once
// One server folder of one account placed among the sidebar favourites.
#include <cstddef>
#include <functional>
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
