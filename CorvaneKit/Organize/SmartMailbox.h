#pragma once
// A saved mailbox defined by conditions instead of a server folder: the loaded messages of its
// accounts (or of every account) that its condition set matches, newest first, and how many of
// them are unread.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Organize/ConditionSet.h"
#include "Organize/SmartMailboxQuery.h"
#include "Support/Json.h"
#include "Support/Uuid.h"

namespace corvane {

struct SmartMailbox {
    Uuid id;
    std::string name;
    std::string symbol;            // normally one of symbolChoices(), not enforced
    std::vector<Uuid> accountIDs;  // empty: every account
    ConditionSet conditions;

    // The 16 icon names the editor offers, in order.
    static std::span<const std::string_view> symbolChoices();

    // `accountIDs` is empty or holds the account.
    bool includes(const Uuid& accountID) const;
    // The matching messages of the accounts of `order` it covers, each stamped with the account
    // it was found under, newest first; nothing without a usable condition.
    std::vector<MessageSummary> messages(const SmartMailboxQuery::AccountLists& lists,
                                         const std::vector<Uuid>& order) const;
    // Of those, the ones flagged neither \Seen nor \Deleted; 0 without a usable condition.
    std::int64_t unreadCount(const SmartMailboxQuery::AccountLists& lists, const std::vector<Uuid>& order) const;

    friend bool operator==(const SmartMailbox&, const SmartMailbox&) = default;
};

// {"id", "name", "symbol", "accountIDs", "conditions"}: all written, all required. The organizer's
// layout reads its list of them entry by entry (`DroppedEntries`), so one damaged record costs
// only itself.
template <>
struct JsonCodec<SmartMailbox> {
    static void write(const JsonWriter& out, const SmartMailbox& value);
    static JsonResult<SmartMailbox> read(const JsonReader& in);
};

}  // namespace corvane

template <>
struct std::hash<corvane::SmartMailbox> {
    std::size_t operator()(const corvane::SmartMailbox& value) const noexcept;
};
