/*
 * Walks the loaded lists account by account and passes on the messages that are not deleted;
 * listing and counting are two visitors over that one walk, so they agree on what is covered.
 * Listing collects stamped copies and sorts them at the end, while counting keeps only a number.
 */
#include "Organize/SmartMailboxQuery.h"

#include <algorithm>

namespace corvane::SmartMailboxQuery {

namespace {

// Calls visit(message, account) for every message of the covered accounts that is not deleted.
template <class Visit>
void visitCovered(const std::vector<Uuid>& accountIDs, const AccountLists& lists,
                  const std::vector<Uuid>& order, Visit&& visit) {
    for (const Uuid& account : order) {
        if (!includes(accountIDs, account)) continue;
        const auto list = lists.find(account);
        // An account in the order without a loaded list adds nothing and does not stop the walk.
        if (list == lists.end()) continue;
        for (const MessageSummary& message : list->second)
            if (!message.isDeleted()) visit(message, account);
    }
}

}  // namespace

bool includes(const std::vector<Uuid>& accountIDs, const Uuid& account) {
    return accountIDs.empty() || std::ranges::find(accountIDs, account) != accountIDs.end();
}

std::vector<MessageSummary> messages(const std::vector<Uuid>& accountIDs, const Matcher& matches,
                                     const AccountLists& lists, const std::vector<Uuid>& order) {
    std::vector<MessageSummary> found;
    visitCovered(accountIDs, lists, order, [&](const MessageSummary& message, const Uuid& account) {
        if (matches(message, account)) found.push_back(message.tagged(account));
    });
    std::ranges::stable_sort(found, MessageSummary::newestFirst);
    return found;
}

std::int64_t unreadCount(const std::vector<Uuid>& accountIDs, const Matcher& matches,
                         const AccountLists& lists, const std::vector<Uuid>& order) {
    std::int64_t count = 0;
    visitCovered(accountIDs, lists, order, [&](const MessageSummary& message, const Uuid& account) {
        // The seen flag is tested first, so the caller's matcher, the costlier check, runs only
        // for unread messages.
        if (!message.isSeen() && matches(message, account)) ++count;
    });
    return count;
}

}  // namespace corvane::SmartMailboxQuery
