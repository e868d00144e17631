// The store's view of the profile book: which accounts the selected profile shows and in which
// order, the inbox unread counts of the sidebar and the profile tiles, moving accounts, and
// bringing the list in line after a profile switch.
#include <algorithm>

#include "MailStore/core/MailStore.h"
#include "MailStore/core/ProfileCenter.h"
#include "MessageList/UnifiedInbox.h"

namespace corvane {

namespace {

std::vector<Uuid> idsOf(const std::vector<MailAccount>& accounts) {
    std::vector<Uuid> ids;
    ids.reserve(accounts.size());
    for (const auto& account : accounts) ids.push_back(account.id);
    return ids;
}

// The records of `ids` in that order; the first account of an id wins, unknown ids are left out.
std::vector<MailAccount> recordsOf(const std::vector<MailAccount>& accounts, const std::vector<Uuid>& ids) {
    // Points into the accounts passed in, which stay unchanged during the call; the records are
    // copied out below.
    std::map<Uuid, const MailAccount*> byID;
    for (const auto& account : accounts) byID.try_emplace(account.id, &account);
    std::vector<MailAccount> records;
    records.reserve(ids.size());
    for (const auto& id : ids)
        if (const auto found = byID.find(id); found != byID.end()) records.push_back(*found->second);
    return records;
}

}  // namespace

std::vector<MailAccount> MailStore::orderedAccounts() const {
    std::vector<Uuid> ids = idsOf(accounts_);
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    // The profile book decides the order on ids alone, and the full records are looked up
    // afterwards.
    return recordsOf(accounts_, profileCenter().book().ordered(ids));
}

// Worked out afresh on each call from the current accounts and the selected profile, so there is
// no stored list to keep in step.
std::vector<Uuid> MailStore::visibleAccountIDs() const {
    const ProfileBook& book = profileCenter().book();
    return book.visibleAccounts(idsOf(accounts_), book.selectedProfileID);
}

std::vector<MailAccount> MailStore::visibleAccounts() const { return recordsOf(accounts_, visibleAccountIDs()); }

std::map<Uuid, std::int64_t> MailStore::inboxUnreadCounts() const {
    std::map<Uuid, std::int64_t> counts;
    for (const auto& [account, list] : mailboxes_) {
        const auto inbox = std::find_if(list.begin(), list.end(),
                                        [](const Mailbox& mailbox) { return mailbox.specialUse == SpecialUse::inbox; });
        // An account whose list has no inbox still gets an entry, with 0. An inbox with 4 unread
        // beside a folder with 9 counts as 4.
        counts[account] = inbox != list.end() ? inbox->unreadCount : 0;
    }
    return counts;
}

std::int64_t MailStore::unifiedInboxUnreadCount() const {
    return inboxUnreadCount(profileCenter().book().selectedProfileID);
}

// Takes the profile as an argument, so a tile can show the count of a profile that isn't selected.
// The book does the adding up.
std::int64_t MailStore::inboxUnreadCount(const std::optional<Uuid>& profileID) const {
    return profileCenter().book().total(profileID, idsOf(accounts_), inboxUnreadCounts());
}

void MailStore::reorderAccounts(const std::vector<Uuid>& displayed, const std::set<std::size_t>& offsets,
                                std::size_t toOffset) {
    const auto all = idsOf(accounts_);
    profileCenter().update(
        [displayed, all, offsets, toOffset](ProfileBook& book) { book.moveAccounts(displayed, all, offsets, toOffset); });
    // The unified inbox on screen is put together again after the move; other selections are left
    // alone.
    if (isUnifiedInboxSelected()) showUnifiedSources();
}

void MailStore::moveAccount(const Uuid& account, std::int64_t step, const std::vector<Uuid>& displayed) {
    const auto all = idsOf(accounts_);
    profileCenter().update([account, step, displayed, all](ProfileBook& book) { book.moveAccount(account, step, displayed, all); });
}

void MailStore::applySelectedProfile() {
    // Comes before the check below, so an active search follows the new profile even when no
    // mailbox is selected.
    rerunActiveSearch();
    if (!selectedMailbox_) return;
    // A copy, because the calls below can change the selection while it is still being compared.
    const MailboxRef ref = *selectedMailbox_;
    // Virtual mailboxes stay selected across the switch and only have their contents brought in
    // line.
    if (ref.accountID == MailboxRef::virtualAccountID()) {
        if (ref == MailboxRef::allInboxes()) {
            showUnifiedSources();
            refreshOpenThread();
        } else if (const auto folder = unifiedFolder(ref)) {
            openUnifiedFolder(*folder);
        } else if (isVirtualSource(ref)) {
            rebuildMessages();
        }
        return;
    }
    // A real mailbox stays open as long as its account is among those the new profile shows;
    // otherwise the unified inbox takes its place.
    const auto visible = visibleAccountIDs();
    if (std::find(visible.begin(), visible.end(), ref.accountID) == visible.end())
        setSelectedMailbox(MailboxRef::allInboxes());
}

void MailStore::revealAddedAccounts(const std::vector<Uuid>& before, const std::vector<Uuid>& after) {
    // Must come first: the profile book has to take in the account changes before it is asked
    // below what is visible.
    profileCenter().syncAccounts();
    std::vector<Uuid> added;
    for (const auto& id : after)
        if (std::find(before.begin(), before.end(), id) == before.end()) added.push_back(id);
    const ProfileBook& book = profileCenter().book();
    // With no profile selected there is no selection to clear.
    if (added.empty() || !book.selectedProfileID) return;
    const auto visible = visibleAccountIDs();
    // One hidden newcomer is enough to leave the profile. Going from {A, B} to {A, B, C} adds C;
    // if the selected profile doesn't show C, the selection is cleared.
    const bool allShown = std::all_of(added.begin(), added.end(), [&](const Uuid& id) {
        return std::find(visible.begin(), visible.end(), id) != visible.end();
    });
    if (allShown) return;
    profileCenter().select(std::nullopt);
}

std::string MailStore::unifiedInboxTitle() const {
    const MailProfile* profile = profileCenter().book().selectedProfile();
    if (profile == nullptr) return "All Inboxes";
    return profile->displayName() + " Inboxes";
}

// Gives nullopt for no mailbox and for one that isn't a unified folder, the unified inbox having
// its title from unifiedInboxTitle. A profile shown as "Work" and a folder titled "Sent" give
// "Work · Sent"; without a profile it is just "Sent".
std::optional<std::string> MailStore::virtualMailboxTitle(const std::optional<MailboxRef>& ref) const {
    const auto folder = ref ? unifiedFolder(*ref) : std::nullopt;
    if (!folder) return std::nullopt;
    const std::string title(folder->title());
    const MailProfile* profile = profileCenter().book().selectedProfile();
    if (profile == nullptr) return title;
    return profile->displayName() + " \u00B7 " + title;
}

}  // namespace corvane
