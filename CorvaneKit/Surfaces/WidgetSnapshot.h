#pragma once
// The one record that passes from the app to the widgets: the unread total, one line per
// account and the newest unread conversations. The app writes it into the shared folder
// (WidgetSnapshotFile) and the widgets only read it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Support/Date.h"
#include "Support/Json.h"
#include "Support/Uuid.h"

namespace corvane {

class URLComponents;

struct WidgetSnapshot {
    struct Account {
        Uuid id;
        std::string name;  // the account's name, or its address when the name is empty
        std::int64_t colorIndex = 0;
        std::int64_t unread = 0;
        friend bool operator==(const Account&, const Account&) = default;
    };

    // One unread message standing for its conversation.
    struct Item {
        Uuid accountID;
        std::string mailbox;
        std::uint32_t uid = 0;
        std::string sender;
        std::optional<std::string> subject;  // redacted; absent when subjects are hidden
        Date date{};
        std::int64_t colorIndex = 0;

        // Account id (upper case), U+001F, mailbox, U+001F, UID.
        std::string id() const;
        // The message link that opens this message in the app.
        URLComponents link() const;
        friend bool operator==(const Item&, const Item&) = default;
    };

    static constexpr std::int64_t currentVersion = 1;

    std::int64_t version = currentVersion;
    Date generated{};
    std::int64_t totalUnread = 0;
    std::vector<Account> accounts;
    std::vector<Item> items;  // newest first
    bool subjectsHidden = false;

    WidgetSnapshot() = default;
    WidgetSnapshot(Date generated, std::int64_t totalUnread, std::vector<Account> accounts, std::vector<Item> items,
                   bool subjectsHidden);

    // Equal in every field but `generated`.
    bool sameContent(const WidgetSnapshot& other) const;

    // Nothing unread, generated at 1970-01-01T00:00:00Z.
    static const WidgetSnapshot& empty();
    // Sample content for previews, generated when first asked for.
    static const WidgetSnapshot& preview();

    friend bool operator==(const WidgetSnapshot&, const WidgetSnapshot&) = default;
};

// Keys are the field names; dates ISO 8601 in whole seconds; an item's absent subject left out.
template <>
struct JsonCodec<WidgetSnapshot::Account> {
    static void write(const JsonWriter& out, const WidgetSnapshot::Account& account);
    static JsonResult<WidgetSnapshot::Account> read(const JsonReader& in);
};
template <>
struct JsonCodec<WidgetSnapshot::Item> {
    static void write(const JsonWriter& out, const WidgetSnapshot::Item& item);
    static JsonResult<WidgetSnapshot::Item> read(const JsonReader& in);
};
template <>
struct JsonCodec<WidgetSnapshot> {
    static void write(const JsonWriter& out, const WidgetSnapshot& snapshot);
    static JsonResult<WidgetSnapshot> read(const JsonReader& in);
};

}  // namespace corvane
