/*
 * Merges the accounts' lists into one ordered list, extends or checks such a list, threads it and
 * splits it again. One ordering, precedes, serves merge, mergeInto and isMerged; it breaks date
 * ties by position in accountOrder, so a list has to be extended and checked with the order it was
 * made with. merge stamps each message with its account, and threads and split rely on that stamp
 * to tell the accounts apart.
 */
#include "MessageList/UnifiedInbox.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "MessageList/MessageThreader.h"

namespace corvane::UnifiedInbox {

namespace {

// Sorting works on these small records; each summary is copied (or moved) once, into its place.
struct Placed {
    Date date;
    std::size_t account;  // position in the account order
    std::uint32_t uid;
    // Points into the caller's lists, which must stay unchanged until the summary has been taken.
    const MessageSummary* message;
    Uuid id;
};

// A sort record for one conversation: its newest message's date and key, and its index in the
// unsorted result.
struct ThreadOrder {
    Date date;
    std::string key;
    std::size_t index;
};

// The same order as isNewer, on prebuilt keys; the two have to change together.
bool newerOrder(const ThreadOrder& a, const ThreadOrder& b) {
    if (a.date != b.date) return a.date > b.date;
    return a.key > b.key;
}

// The merged list's order: later date first, then the earlier account, then the larger UID.
bool precedes(Date date, std::size_t account, std::uint32_t uid, Date otherDate, std::size_t otherAccount,
              std::uint32_t otherUID) {
    // Messages alike in date, account and UID precede each other neither way, which leaves ties to
    // the callers.
    if (date != otherDate) return date > otherDate;
    if (account != otherAccount) return account < otherAccount;
    return uid > otherUID;
}

// The merge, copying each summary once into its place or, for lists handed over, moving it.
std::vector<MessageSummary> merge(const AccountLists& lists, const std::vector<Uuid>& accountOrder, bool move) {
    std::unordered_map<Uuid, std::size_t> positions;
    // try_emplace keeps the first place of a repeated id: the order A, B, A gives A position 0 and
    // B position 1.
    for (std::size_t p = 0; p < accountOrder.size(); ++p) positions.try_emplace(accountOrder[p], p);

    // Counts deleted messages and unlisted accounts too, so it is an upper bound and placed does
    // not reallocate.
    std::size_t total = 0;
    for (const auto& [account, messages] : lists) total += messages.size();
    std::vector<Placed> placed;
    placed.reserve(total);
    for (const auto& [account, messages] : lists) {
        const auto position = positions.find(account);
        if (position == positions.end()) continue;
        for (const MessageSummary& message : messages)
            if (!message.isDeleted())
                placed.push_back(Placed{message.date, position->second, message.uid, &message, account});
    }
    // Stable, so messages that tie on date, account and UID keep their order from the account's
    // list.
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        return precedes(a.date, a.account, a.uid, b.date, b.account, b.uid);
    });

    std::vector<MessageSummary> merged;
    merged.reserve(placed.size());
    for (const Placed& entry : placed) {
        // move is true only from the rvalue overload, whose lists are not const objects; casting
        // const away for the other overload would empty the caller's summaries.
        if (move)
            merged.push_back(std::move(*const_cast<MessageSummary*>(entry.message)));  // the lists are the caller's rvalue
        else
            merged.push_back(*entry.message);
        // The id comes from the map key and replaces whatever accountID the summary carried.
        merged.back().accountID = entry.id;
    }
    return merged;
}

}  // namespace

std::vector<MessageSummary> mergedMessages(const AccountLists& lists, const std::vector<Uuid>& accountOrder) {
    return merge(lists, accountOrder, false);
}

std::vector<MessageSummary> mergedMessages(AccountLists&& lists, const std::vector<Uuid>& accountOrder) {
    return merge(lists, accountOrder, true);
}

std::vector<std::uint32_t> mergeInto(std::vector<MessageSummary>& merged, const AccountLists& lists,
                                     const std::vector<Uuid>& accountOrder) {
    std::vector<MessageSummary> added = merge(lists, accountOrder, false);
    std::vector<std::uint32_t> positions;
    // Also guards added.front() below, which needs an element.
    if (added.empty()) return positions;
    std::unordered_map<Uuid, std::size_t> order;
    for (std::size_t p = 0; p < accountOrder.size(); ++p) order.try_emplace(accountOrder[p], p);
    // A message with no account, or one outside the order, sorts after all listed accounts: with
    // three distinct accounts in the order it gets position 3.
    const auto accountOf = [&](const MessageSummary& message) {
        const auto found = message.accountID ? order.find(*message.accountID) : order.end();
        return found == order.end() ? accountOrder.size() : found->second;
    };
    // Both runs are in merged order already. The listed messages ahead of the newest added one
    // stay where they are (older pages land at the end, so that is nearly all of them): only the
    // rest is merged with the added ones, the listed first among equals.
    const MessageSummary& newest = added.front();
    const std::size_t newestAccount = accountOf(newest);
    // A binary search, which works only because merged is already in order. With listed dates 9,
    // 7, 4, 2 and added dates 5, 3 it stops at 4, so 9 and 7 are not touched.
    const auto from = std::partition_point(merged.begin(), merged.end(), [&](const MessageSummary& listed) {
        return !precedes(newest.date, newestAccount, newest.uid, listed.date, accountOf(listed), listed.uid);
    });
    // The tail is moved out before it is erased, so merged can be refilled by appending. In the
    // example the loop appends 5, 4, 3, 2 and returns positions 2 and 4.
    std::vector<MessageSummary> rest(std::make_move_iterator(from), std::make_move_iterator(merged.end()));
    merged.erase(from, merged.end());
    positions.reserve(added.size());
    auto listed = rest.begin();
    auto next = added.begin();
    while (listed != rest.end() || next != added.end()) {
        // An added message goes first only if it strictly precedes the listed one, so a tie keeps
        // the listed message ahead.
        if (next != added.end() &&
            (listed == rest.end() ||
             precedes(next->date, accountOf(*next), next->uid, listed->date, accountOf(*listed), listed->uid))) {
            // The size before the append is the message's final index, since later steps only
            // append.
            positions.push_back(static_cast<std::uint32_t>(merged.size()));
            merged.push_back(std::move(*next++));
        } else {
            merged.push_back(std::move(*listed++));
        }
    }
    return positions;
}

bool isMerged(const std::vector<MessageSummary>& messages, const AccountLists& lists,
              const std::vector<Uuid>& accountOrder) {
    std::unordered_map<Uuid, std::size_t> positions;
    // Positions are indexes in the full accountOrder, gaps included; only their relative order
    // matters.
    for (std::size_t p = 0; p < accountOrder.size(); ++p)
        if (lists.contains(accountOrder[p])) positions.try_emplace(accountOrder[p], p);
    const MessageSummary* previous = nullptr;
    std::size_t previousAccount = 0;
    for (const MessageSummary& message : messages) {
        if (!message.accountID || message.isDeleted()) return false;
        const auto position = positions.find(*message.accountID);
        if (position == positions.end()) return false;
        // Comparing neighbours is enough because the order is transitive. Only a message that
        // strictly precedes its predecessor fails, so ties pass.
        if (previous && precedes(message.date, position->second, message.uid, previous->date, previousAccount,
                                 previous->uid))
            return false;
        previous = &message;
        previousAccount = position->second;
    }
    return true;
}

// Reads the newest message of both threads, so neither may be empty.
bool isNewer(const MessageThread& a, const MessageThread& b) {
    const MessageSummary& x = a.latest();
    const MessageSummary& y = b.latest();
    if (x.date != y.date) return x.date > y.date;
    return x.id() > y.id();
}

std::vector<MessageThread> threads(std::vector<MessageSummary> messages, bool conversations) {
    std::vector<MessageThread> result;
    // With conversations off nothing is sorted, so the caller's order decides the result.
    if (!conversations) {
        result.reserve(messages.size());
        for (MessageSummary& message : messages) result.push_back(MessageThread{{std::move(message)}});
        return result;
    }

    // Accounts in order of first sight; messages of different accounts never share a thread.
    std::vector<std::optional<Uuid>> accounts;
    std::vector<std::vector<MessageSummary>> groups;
    for (MessageSummary& message : messages) {
        // The comparison is between optionals, so messages without an account match each other and
        // form one group.
        auto found = std::find(accounts.begin(), accounts.end(), message.accountID);
        if (found == accounts.end()) {
            accounts.push_back(message.accountID);
            groups.emplace_back();
            found = accounts.end() - 1;
        }
        // The summaries are moved into their group, each group keeping the input order of its
        // messages.
        groups[static_cast<std::size_t>(found - accounts.begin())].push_back(std::move(message));
    }
    for (std::vector<MessageSummary>& group : groups) {
        std::vector<MessageThread> threaded = MessageThreader::threads(std::move(group));
        std::move(threaded.begin(), threaded.end(), std::back_inserter(result));
    }

    // isNewer, with each newest message's key built once instead of on every comparison.
    std::vector<ThreadOrder> order;
    order.reserve(result.size());
    for (std::size_t i = 0; i < result.size(); ++i)
        order.push_back(ThreadOrder{result[i].latest().date, result[i].latest().id(), i});
    // Sorting the records leaves result untouched, so each index still points at its thread when
    // the threads are moved out below.
    std::stable_sort(order.begin(), order.end(), newerOrder);
    std::vector<MessageThread> sorted;
    sorted.reserve(result.size());
    for (const ThreadOrder& entry : order) sorted.push_back(std::move(result[entry.index]));
    return sorted;
}

AccountLists split(const std::vector<MessageSummary>& messages, const std::vector<Uuid>& accounts) {
    AccountLists lists;
    // Creates the empty lists first; the lookup below then doubles as the filter for accounts that
    // were not asked for.
    for (const Uuid& account : accounts) lists.try_emplace(account);
    for (const MessageSummary& message : messages) {
        if (!message.accountID) continue;
        const auto found = lists.find(*message.accountID);
        if (found == lists.end()) continue;
        found->second.push_back(message);
        // Clears the stamp on the copy only; the unified list keeps its own.
        found->second.back().accountID.reset();
    }
    return lists;
}

std::int64_t unreadCount(const std::map<Uuid, std::vector<Mailbox>>& mailboxes, const std::vector<Uuid>& accounts) {
    std::int64_t total = 0;
    // Walks the ids as given, so each should appear once: a repeated id adds its inbox again.
    for (const Uuid& account : accounts) {
        const auto found = mailboxes.find(account);
        if (found == mailboxes.end()) continue;
        const auto inbox = std::find_if(found->second.begin(), found->second.end(), [](const Mailbox& mailbox) {
            return mailbox.specialUse == SpecialUse::inbox;
        });
        if (inbox != found->second.end()) total += inbox->unreadCount;
    }
    return total;
}

}  // namespace corvane::UnifiedInbox
