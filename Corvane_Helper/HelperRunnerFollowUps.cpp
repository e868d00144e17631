// Follow-up reminders while the app is closed: the inboxes of the accounts with due follow-ups
// are synced, answered follow-ups leave the book and the rest are reminded once.
#include <algorithm>
#include <chrono>
#include <memory>
#include <utility>

#include "Accounts/MailCache.h"
#include "HelperRunner.h"
#include "Surfaces/CorvaneLink.h"
#include "Sync/AccountSession.h"
#include "Triage/FollowUpReminder.h"

namespace corvane {

asio::awaitable<void> HelperRunner::checkFollowUps(std::vector<MailAccount> accounts, Date now) {
    auto loaded = followUpStore_.loadChecked().value();
    if (!loaded) co_return;
    FollowUpBook book = std::move(*loaded);

    std::vector<Uuid> concerned;
    for (const auto& [key, followUp] : book.items) {
        if (followUp.notified || followUp.due > now) continue;
        if (std::find(concerned.begin(), concerned.end(), followUp.accountID) == concerned.end()) {
            concerned.push_back(followUp.accountID);
        }
    }
    if (concerned.empty()) co_return;

    std::vector<MessageSummary> messages;
    for (const auto& account : accounts) {
        if (std::find(concerned.begin(), concerned.end(), account.id) == concerned.end()) continue;
        auto asking = credentials(account);
        Credentials credential = co_await std::move(asking);
        if (!std::holds_alternative<CredentialProvider>(credential)) continue;

        std::string inbox = "INBOX";
        if (auto mailboxes = cache_->loadMailboxes(account.id)) {
            if (const Mailbox* found = firstWithUse(*mailboxes, SpecialUse::inbox)) inbox = found->path;
        }
        std::optional<CachedMailbox> cached = cache_->loadMessages(account.id, inbox);

        auto session = std::make_shared<AccountSession>(services_.libraryExecutor, account,
                                                        std::get<CredentialProvider>(std::move(credential)),
                                                        services_.transportFactory, nullptr);
        auto syncing = session->syncMailbox(inbox, cached);
        auto synced = co_await std::move(syncing);
        // A server out of reach leaves the cached copy as the best knowledge of replies.
        if (synced) {
            messages.insert(messages.end(), synced->messages.begin(), synced->messages.end());
        } else if (cached) {
            messages.insert(messages.end(), cached->messages.begin(), cached->messages.end());
        }
        auto closing = session->disconnect();
        co_await std::move(closing);
    }

    std::vector<std::string> ownAddresses;
    for (const auto& account : accounts) ownAddresses.push_back(account.email);
    const FollowUpBook::Check found = book.check(messages, ownAddresses, now);
    if (!found.answered.empty() || !found.due.empty()) (void)followUpStore_.save(book);

    if (!notificationsEnabled() || !followUpNotificationsEnabled()) co_return;
    for (const auto& followUp : found.due) {
        const auto account = std::find_if(accounts.begin(), accounts.end(),
                                          [&](const MailAccount& a) { return a.id == followUp.accountID; });
        if (account == accounts.end()) continue;
        postReminder(FollowUpReminder::identifier(followUp), std::string(FollowUpReminder::title),
                     FollowUpReminder::subtitle(followUp), FollowUpReminder::body(followUp), *account, std::nullopt,
                     true);
    }
}

}  // namespace corvane
