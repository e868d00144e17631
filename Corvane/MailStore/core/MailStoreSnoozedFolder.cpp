// The Snoozed folder: the inbox messages of the selected profile's accounts that are snoozed until
// later, soonest wake-up first; its number counts every pending snooze of those accounts. Also
// the start-up check that sets damaged snooze files aside before a fresh book can overwrite them.
#include <algorithm>

#include "Accounts/PersistedFile.h"
#include "MailStore/core/MailStore.h"
#include "MessageList/SnoozeStore.h"

namespace corvane {

// Joins each visible account's held inbox list with its snooze book to fill the message list, and
// does nothing unless the Snoozed folder is selected, so callers can run it after any snooze
// change. The count walks the same accounts but reads the books alone, so it can exceed the rows
// shown, for instance when a snoozed message is missing from the held inbox list. The start-up
// check uses no store state, only a folder and account ids, which lets it run away from the main
// executor.
void MailStore::reloadSnoozedFolder() {
    if (selectedUnifiedFolder() != std::optional<UnifiedFolder>(UnifiedFolder::snoozed)) return;
    const Date now = snoozeClock();
    std::vector<std::pair<MessageSummary, Date>> snoozed;
    for (const auto& account : visibleAccountIDs()) {
        const auto book = snoozes_.find(account);
        if (book == snoozes_.end()) continue;
        const auto inbox = inboxLists_.find(account);
        if (inbox == inboxLists_.end()) continue;
        for (const auto& message : inbox->second) {
            if (message.isDeleted()) continue;
            const auto entry = book->second.entry(message);
            // An entry due exactly now has already returned, so it is left out.
            if (!entry || entry->until <= now) continue;
            auto& kept = snoozed.emplace_back(message, entry->until);
            kept.first.accountID = account;
        }
    }
    // Two messages waking at 9:00 are ordered by newer date first, then by higher uid.
    std::stable_sort(snoozed.begin(), snoozed.end(), [](const auto& left, const auto& right) {
        if (left.second != right.second) return left.second < right.second;
        if (left.first.date != right.first.date) return left.first.date > right.first.date;
        return left.first.uid > right.first.uid;
    });
    std::vector<MessageSummary> list;
    list.reserve(snoozed.size());
    virtualSourceIDs_.clear();
    for (auto& [message, until] : snoozed) {
        // The id is taken before the message is moved from on the next line.
        virtualSourceIDs_.insert(message.id());
        list.push_back(std::move(message));
    }
    setMessages(std::move(list));
    setIsSyncing(false);
    refreshOpenThread();
}

std::int64_t MailStore::snoozedCount() const {
    const Date now = snoozeClock();
    std::int64_t count = 0;
    for (const auto& account : visibleAccountIDs())
        if (const auto book = snoozes_.find(account); book != snoozes_.end())
            count += static_cast<std::int64_t>(book->second.pending(now).size());
    return count;
}

void MailStore::checkSnoozeFiles(const std::filesystem::path& supportDirectory, const std::vector<Uuid>& accounts) {
    const PersistedFile::Decoder<SnoozeBook> decoder{SnoozeStore::fileOptions(), {}};
    const Date now = corvane::currentDate();
    // The loaded book is dropped: the call is made for what it does to a damaged file.
    for (const auto& account : accounts)
        (void)PersistedFile::load<SnoozeBook>(supportDirectory / "Snoozes" / (account.string() + ".json"), decoder, 1,
                                              now);
}

}  // namespace corvane
