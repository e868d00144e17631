/*
 * Picks the mailbox that feeds a unified folder in each account, and builds the sidebar's choice
 * of kinds and its counts on that pick. The merged list works from sources the caller passes in,
 * using each as the key to its loaded messages. The flaggedOnly mark set while picking is what
 * later keeps an inbox's other messages out of both the count and the list.
 */
#include "Organize/UnifiedFolderResolver.h"

#include "MessageList/UnifiedInbox.h"

namespace corvane::UnifiedFolderResolver {

namespace {

// Returns a reference in either case: the static empty list stands in for an unknown account, so
// callers can loop without a check and the map gains no entry. A found list is not copied and
// lasts only as long as the map's entry.
const std::vector<Mailbox>& listOf(const MailboxLists& mailboxes, const Uuid& account) {
    static const std::vector<Mailbox> none;
    const auto found = mailboxes.find(account);
    return found == mailboxes.end() ? none : found->second;
}

// A field of the first mailbox of the source's account with the source's path; 0 when none.
template <class Field>
std::int64_t sumOver(const std::vector<UnifiedFolderSource>& found, const MailboxLists& mailboxes,
                     Field field, bool skipFlaggedOnly) {
    std::int64_t total = 0;
    for (const UnifiedFolderSource& source : found) {
        // With a flagged mailbox of 12 messages in one account and an inbox of 300 standing in for
        // another, the flagged count is 12, since the inbox's total covers unflagged messages too.
        if (skipFlaggedOnly && source.flaggedOnly) continue;
        for (const Mailbox& mailbox : listOf(mailboxes, source.accountID)) {
            if (mailbox.path != source.path) continue;
            total += field(mailbox);
            // Stops at the first match, so a path listed twice is added once.
            break;
        }
    }
    return total;
}

}  // namespace

std::vector<UnifiedFolderSource> sources(UnifiedFolder kind, const MailboxLists& mailboxes,
                                         const std::vector<Uuid>& accounts) {
    const std::optional<SpecialUse> target = kind.specialUse();
    if (!target) return {};
    std::vector<UnifiedFolderSource> found;
    for (const Uuid& account : accounts) {
        const std::vector<Mailbox>& list = listOf(mailboxes, account);
        const Mailbox* source = nullptr;
        for (const Mailbox& mailbox : list) {
            // A mailbox with the right role that cannot be selected is passed over and the search
            // goes on, so a later selectable one can still be chosen.
            if (mailbox.specialUse == *target && mailbox.isSelectable()) {
                source = &mailbox;
                break;
            }
        }
        if (source) {
            found.push_back({account, source->path, false});
            continue;
        }
        // Only Flagged has a substitute; for other kinds an account without the mailbox gives no
        // source.
        if (kind != UnifiedFolder::flagged) continue;
        for (const Mailbox& mailbox : list) {
            if (mailbox.specialUse == SpecialUse::inbox) {
                found.push_back({account, mailbox.path, true});
                break;
            }
        }
    }
    return found;
}

std::set<UnifiedFolder> availableFolders(const MailboxLists& mailboxes, const std::vector<Uuid>& accounts) {
    if (accounts.empty()) return {};
    std::set<UnifiedFolder> kinds{UnifiedFolder::flagged, UnifiedFolder::snoozed};
    for (const UnifiedFolder kind : UnifiedFolder::allCases()) {
        // Both are in the set already. Snoozed has no role, so asking sources() would never find
        // it.
        if (kind == UnifiedFolder::flagged || kind == UnifiedFolder::snoozed) continue;
        if (!sources(kind, mailboxes, accounts).empty()) kinds.insert(kind);
    }
    return kinds;
}

std::int64_t count(UnifiedFolder kind, const MailboxLists& mailboxes, const std::vector<Uuid>& accounts) {
    switch (kind) {
        case UnifiedFolder::flagged:
        case UnifiedFolder::drafts:
            return sumOver(
                sources(kind, mailboxes, accounts), mailboxes,
                [](const Mailbox& mailbox) { return mailbox.totalCount; }, true);
        case UnifiedFolder::junk:
            // Passing false changes nothing for junk, whose sources are never marked flaggedOnly.
            return sumOver(
                sources(kind, mailboxes, accounts), mailboxes,
                [](const Mailbox& mailbox) { return mailbox.unreadCount; }, false);
        default:
            return 0;
    }
}

std::vector<MessageSummary> messages(const std::map<UnifiedFolderSource, std::vector<MessageSummary>>& loaded,
                                     const std::vector<UnifiedFolderSource>& sources) {
    UnifiedInbox::AccountLists lists;
    std::vector<Uuid> order;
    for (const UnifiedFolderSource& source : sources) {
        order.push_back(source.accountID);
        // The lookup compares all three fields, so a list loaded under the same account and path
        // but with the other flaggedOnly value is not found.
        const auto found = loaded.find(source);
        if (found == loaded.end()) continue;
        std::vector<MessageSummary> list;
        // The filter has to run before the merge, which receives only accounts and lists and can
        // no longer tell which source was flaggedOnly.
        for (const MessageSummary& message : found->second)
            if (!source.flaggedOnly || message.isFlagged()) list.push_back(message);
        lists.insert_or_assign(source.accountID, std::move(list));
    }
    return UnifiedInbox::mergedMessages(std::move(lists), order);
}

}  // namespace corvane::UnifiedFolderResolver
