/*
 * Runs the mail commands offered to scripts and the desktop against the store. Each command first
 * awaits the store, which fails while the app is starting or locked, and passes that error on
 * unchanged. Message commands parse their link before this and turn the store's refusal into an
 * intent error. Lookups by text or id walk the shared message pool and return entities built from
 * its summaries.
 */
#include "System/core/MailIntents.h"

#include <algorithm>
#include <set>

#include "MailStore/core/MailStore.h"
#include "MailStore/core/RejectedAddresses.h"
#include "MailStore/core/RouteActionError.h"
#include "MailStore/core/ScreenedRequest.h"
#include "Support/Text.h"

namespace corvane {

namespace {

constexpr const char* kBadLink = "That message link isn't valid.";

}  // namespace

asio::awaitable<std::expected<std::shared_ptr<MailStore>, MailIntentError>> MailIntents::store() {
    return IntentSupport::readyStore(services_.main, services_.isLocked);
}

// Blank text matches all messages, so callers that want nothing for it must check first. The pool
// is newest first, so the limit cuts off the oldest matches; a limit of 0 finds none.
std::vector<MessageEntity> MailIntents::matching(const MailStore& store, std::string_view text, std::size_t limit) {
    const std::string_view trimmed = text::trimWhitespaceAndNewlines(text);
    std::vector<MessageEntity> found;
    for (const auto& [account, summary] : IntentSupport::messagePool(store)) {
        if (found.size() >= limit) break;
        if (trimmed.empty() || summary.matches(trimmed)) found.push_back(MessageEntity::make(account, summary));
    }
    return found;
}

// Without sendNow only the request and files are used, to open a compose window; with it only the
// request and attachments are, and the message goes to the send queue.
asio::awaitable<MailIntents::Result<void>> MailIntents::newMessage(MailtoRequest request, std::vector<std::string> files,
                                                                   std::vector<OutgoingAttachment> attachments,
                                                                   bool sendNow) {
    auto ready = co_await store();
    if (!ready) co_return std::unexpected(ready.error());
    // The result lives in the coroutine's frame and holds the shared pointer, so this reference
    // stays valid to the end.
    MailStore& mail = **ready;
    if (!sendNow) {
        // The window screens the request as every handed-in link is screened.
        if (services_.openCompose) services_.openCompose(request, files);
        co_return Result<void>{};
    }
    const ScreenedRequest screened = ScreenedRequest::screen(request);
    // One rejected address stops the whole send, before a draft is made or anything is queued.
    if (!screened.rejected.empty())
        co_return std::unexpected(MailIntentError::failed(RejectedAddresses{screened.rejected}.description()));
    const ComposeDraft draft = mail.screenedDraft(screened.request);
    auto queued = mail.enqueueSend(draft, std::move(attachments));
    if (!queued) co_return std::unexpected(MailIntentError::failed(queued.error().errorDescription()));
    // Success here means queued, not delivered.
    co_return Result<void>{};
}

asio::awaitable<MailIntents::Result<std::vector<MessageEntity>>> MailIntents::searchMail(std::string query,
                                                                                       std::int64_t limit) {
    auto ready = co_await store();
    if (!ready) co_return std::unexpected(ready.error());
    // Has to come before matching, which would take a blank query as a match for everything.
    if (text::trimWhitespaceAndNewlines(query).empty()) co_return std::vector<MessageEntity>{};
    // Clamped while still signed: -5 becomes 1, where a direct cast would give a huge count.
    const auto clamped = static_cast<std::size_t>(std::clamp<std::int64_t>(limit, 1, maxSearchLimit));
    co_return matching(**ready, query, clamped);
}

asio::awaitable<MailIntents::Result<void>> MailIntents::archive(std::string messageID) {
    // The link is parsed before the store is awaited, so a bad one is reported at once, even while
    // the app is starting or locked.
    const auto route = MessageEntity::route(messageID);
    if (!route) co_return std::unexpected(MailIntentError::failed(kBadLink));
    auto ready = co_await store();
    if (!ready) co_return std::unexpected(ready.error());
    auto done = co_await (*ready)->archive(*route);
    // The store's own refusal reaches the caller as the text of a failed error.
    if (!done) co_return std::unexpected(IntentSupport::failure(done.error()));
    co_return Result<void>{};
}

asio::awaitable<MailIntents::Result<void>> MailIntents::star(std::string messageID, bool starred) {
    const auto route = MessageEntity::route(messageID);
    if (!route) co_return std::unexpected(MailIntentError::failed(kBadLink));
    auto ready = co_await store();
    if (!ready) co_return std::unexpected(ready.error());
    auto done = co_await (*ready)->setFlagged(starred, *route);
    if (!done) co_return std::unexpected(IntentSupport::failure(done.error()));
    co_return Result<void>{};
}

asio::awaitable<MailIntents::Result<void>> MailIntents::snooze(std::string messageID, Date until) {
    const auto route = MessageEntity::route(messageID);
    if (!route) co_return std::unexpected(MailIntentError::failed(kBadLink));
    auto ready = co_await store();
    if (!ready) co_return std::unexpected(ready.error());
    auto done = co_await (*ready)->snooze(*route, until);
    if (!done) co_return std::unexpected(IntentSupport::failure(done.error()));
    co_return Result<void>{};
}

// Without an account this is the store's total. An id that does not parse, an unknown account or
// one without an inbox counts as 0, not as an error.
asio::awaitable<MailIntents::Result<std::int64_t>> MailIntents::unreadCount(std::optional<std::string> accountID) {
    auto ready = co_await store();
    if (!ready) co_return std::unexpected(ready.error());
    const MailStore& mail = **ready;
    if (!accountID) co_return mail.totalUnread();
    const auto id = Uuid::parse(*accountID);
    if (!id) co_return std::int64_t{0};
    const auto listed = mail.mailboxes().find(*id);
    if (listed == mail.mailboxes().end()) co_return std::int64_t{0};
    // The name used when no mailbox is marked as the inbox. A marked one wins: if "Posteingang"
    // carries the mark, its path replaces this and its count is returned.
    std::string inbox = "INBOX";
    for (const Mailbox& mailbox : listed->second)
        if (mailbox.specialUse && *mailbox.specialUse == SpecialUse::inbox) {
            inbox = mailbox.path;
            break;
        }
    for (const Mailbox& mailbox : listed->second)
        if (mailbox.path == inbox) co_return mailbox.unreadCount;
    co_return std::int64_t{0};
}

asio::awaitable<MailIntents::Result<void>> MailIntents::checkMail() {
    auto ready = co_await store();
    if (!ready) co_return std::unexpected(ready.error());
    (*ready)->checkForNewMail();
    // The check is started without awaiting an outcome, so success does not say that new mail has
    // arrived.
    co_return Result<void>{};
}

asio::awaitable<MailIntents::Result<std::vector<MessageEntity>>> MailIntents::messages(std::vector<std::string> ids) {
    auto ready = co_await store();
    if (!ready) co_return std::unexpected(ready.error());
    // As a set, ids asked for twice give one message. Results come in pool order, not the order
    // asked, and ids outside the pool are left out without an error.
    const std::set<std::string> wanted(ids.begin(), ids.end());
    std::vector<MessageEntity> found;
    for (const auto& [account, summary] : IntentSupport::messagePool(**ready)) {
        auto entity = MessageEntity::make(account, summary);
        if (wanted.contains(entity.id)) found.push_back(std::move(entity));
    }
    co_return found;
}

asio::awaitable<MailIntents::Result<std::vector<MessageEntity>>> MailIntents::matchingMessages(std::string text) {
    auto ready = co_await store();
    if (!ready) co_return std::unexpected(ready.error());
    // Blank text is let through here, so it gives the newest messages up to the limit.
    co_return matching(**ready, text, matchingLimit);
}

asio::awaitable<MailIntents::Result<std::vector<MessageEntity>>> MailIntents::suggestedMessages() {
    auto ready = co_await store();
    if (!ready) co_return std::unexpected(ready.error());
    std::vector<MessageEntity> found;
    // The store picks these itself and pairs each summary with its account, so the pool is not
    // built.
    for (const auto& [account, summary] : (*ready)->recentUnread(suggestedLimit))
        found.push_back(MessageEntity::make(account.id, summary));
    co_return found;
}

asio::awaitable<MailIntents::Result<std::vector<AccountEntity>>> MailIntents::accounts(
    std::optional<std::vector<std::string>> ids) {
    auto ready = co_await store();
    if (!ready) co_return std::unexpected(ready.error());
    std::vector<AccountEntity> found;
    for (const MailAccount& account : (*ready)->accounts()) {
        // No list means all accounts, while an empty list means none. Ids are compared as text
        // with the form string() gives, so another spelling of the same id finds nothing.
        if (ids && std::ranges::find(*ids, account.id.string()) == ids->end()) continue;
        found.push_back(AccountEntity{account.id, account.email, account.name});
    }
    co_return found;
}

}  // namespace corvane
