// Follow-up reminders while the app is closed: the inboxes of the accounts with due follow-ups
// are synced, answered follow-ups leave the book and the rest are reminded once.
#include <algorithm>
#include <chrono>
#include <memory>
#include <utility>

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "Accounts/MailCache.h"
#include "HelperRunner.h"
#include "Surfaces/CorvaneLink.h"
#include "Sync/AccountSession.h"

namespace corvane {

namespace {

// The user's abbreviated date without a time ("Jan 5, 2025" in English).
std::string abbreviatedDate(Date date) {
    std::unique_ptr<icu::DateFormat> format(
        icu::DateFormat::createDateInstance(icu::DateFormat::kMedium, icu::Locale::getDefault()));
    if (!format) return {};
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch()).count();
    icu::UnicodeString text;
    format->format(static_cast<UDate>(millis), text);
    std::string out;
    text.toUTF8String(out);
    return out;
}

std::string reminderBody(const FollowUp& followUp) {
    std::string names;
    for (std::size_t index = 0; index < followUp.recipients.size() && index < 2; ++index) {
        if (index > 0) names += ", ";
        names += followUp.recipients[index];
    }
    return "Sent to " + names + " on " + abbreviatedDate(followUp.sent) + ". Time to follow up?";
}

}  // namespace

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
        postReminder("followup-" + account->id.string() + "-" + followUp.messageID, "No reply yet",
                     followUp.subject.empty() ? "(no subject)" : followUp.subject, reminderBody(followUp),
                     *account, std::nullopt, true);
    }
}

}  // namespace corvane
