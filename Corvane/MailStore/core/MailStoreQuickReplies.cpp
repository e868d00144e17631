// A short reply typed into a new-mail notice: built like any reply to the message (quoted when
// the original can be had, else from its summary alone), queued through the outbox with its undo
// window, and the original marked read.
#include <algorithm>

#include "Accounts/MailAccount.h"
#include "MIME/MailAddress.h"
#include "MIME/ParsedMessage.h"
#include "MIME/ReplyBuilder.h"
#include "MIME/Signature.h"
#include "MailStore/core/ComposeDraft.h"
#include "MailStore/core/MailStore.h"
#include "MailStore/core/RouteActionError.h"
#include "Protocols/MailErrorText.h"

namespace corvane {

namespace {

// Seconds a notice's reply waits for the account's session when the original isn't cached.
constexpr double quickReplySessionWait = 15;

}  // namespace

ComposeDraft MailStore::quickReplyDraft(const MailAccount& account, const MessageSummary& summary,
                                        const MessageRoute& route, const std::string& text,
                                        const ParsedMessage* original) {
    if (original) return replyDraft(account, *original, false, route.mailbox, route.uid, text);
    // Without the original: the sender, the reply subject and the summary's threading, no quote.
    ReplyBuilder::Draft built;
    built.to = summary.from.addresses();
    built.subject = ReplyBuilder::prefixedSubject(summary.subject, "Re:");
    built.inReplyTo = summary.messageID;
    built.references = summary.references ? summary.references->vector() : std::vector<std::string>{};
    if (summary.messageID &&
        std::ranges::find(built.references, *summary.messageID) == built.references.end())
        built.references.push_back(*summary.messageID);
    ComposeDraft draft = answering(account.id, built, route.mailbox, route.uid);
    draft.body = text + Signature::apply(account.signature, "");
    return draft;
}

asio::awaitable<std::shared_ptr<const ParsedMessage>> MailStore::loadMessage(MessageRoute route, MessageSummary summary) {
    std::weak_ptr<MailStore> weak = weak_from_this();
    const MailboxRef ref{route.accountID, route.mailbox};
    auto reading = loadCachedBody(summary, ref, nullptr);
    auto cached = co_await std::move(reading);
    if (cached) co_return *cached;
    auto self = weak.lock();
    if (!self) co_return nullptr;
    auto waiting = self->waitForSession(route.accountID, quickReplySessionWait);
    self.reset();
    auto session = co_await std::move(waiting);
    self = weak.lock();
    if (!session || !self) co_return nullptr;
    auto fetching = self->loadCachedBody(summary, ref, *session);
    self.reset();
    auto fetched = co_await std::move(fetching);
    co_return fetched ? *fetched : nullptr;
}

asio::awaitable<std::expected<std::shared_ptr<const ParsedMessage>, std::string>> MailStore::routedBody(
    MessageRoute route, MessageSummary summary) {
    const MailboxRef ref{route.accountID, route.mailbox};
    auto loading = loadCachedBody(std::move(summary), ref, session(route.accountID));
    co_return co_await std::move(loading);
}

asio::awaitable<std::expected<void, std::string>> MailStore::reply(MessageRoute route, std::string text) {
    std::weak_ptr<MailStore> weak = weak_from_this();
    std::optional<MailAccount> account;
    for (const MailAccount& a : accounts_)
        if (a.id == route.accountID) account = a;
    if (!account) co_return std::unexpected(RouteActionError::noAccount().description());
    auto finding = summary(route);
    const auto found = co_await std::move(finding);
    auto self = weak.lock();
    if (!self) co_return std::unexpected(RouteActionError::notFound().description());
    if (!found) co_return std::unexpected(RouteActionError::notFound().description());
    auto loading = self->loadMessage(route, *found);
    self.reset();
    const auto original = co_await std::move(loading);
    self = weak.lock();
    if (!self) co_return std::unexpected(RouteActionError::notFound().description());
    const ComposeDraft draft = quickReplyDraft(*account, *found, route, text, original.get());
    // Queued like any send: it waits out the undo window and can be taken back.
    auto queued = self->enqueueSend(draft, {});
    if (!queued) co_return std::unexpected(MailErrorText::message(queued.error()));
    auto marking = self->setSeen(true, route);
    self.reset();
    // The reply is queued whether or not the mark lands.
    [[maybe_unused]] const auto marked = co_await std::move(marking);
    co_return std::expected<void, std::string>{};
}

}  // namespace corvane
