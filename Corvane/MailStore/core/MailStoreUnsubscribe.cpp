// Leaving a mailing list: the method its headers offer, the request the confirmation sheet shows,
// and, once the person confirmed exactly that request, the one-click POST, the unsubscribe e-mail
// or the list's web page.
#include <chrono>
#include <type_traits>
#include <variant>

#include "MIME/MessageComposer.h"
#include "MIME/OutgoingMessage.h"
#include "MIME/ParsedMessage.h"
#include "MailStore/core/MailStore.h"
#include "MailStore/core/SystemHookup.h"
#include "Platform/CurlHTTPClient.h"
#include "Support/Clock.h"
#include "Trust/AuthenticationResults.h"
#include "Triage/OneClickSignature.h"
#include "Triage/Unsubscribe.h"
#include "Triage/UnsubscribeURL.h"
#include "Triage/Unsubscriber.h"

namespace corvane {

namespace {

constexpr std::string_view unsubscribeSymbol = "envelope.badge.shield.half.filled";

// The headers of the parsed message first; else the list headers the summary keeps.
std::optional<UnsubscribeMethod> methodFor(const MessageSummary& summary, const ParsedMessage* parsed) {
    if (parsed)
        if (auto method = Unsubscribe::method(parsed->headers)) return method;
    if (!summary.listInfo) return Unsubscribe::method(std::nullopt, std::nullopt);
    return Unsubscribe::method(summary.listInfo->listUnsubscribe(), summary.listInfo->listUnsubscribePost());
}

// A one-click POST only with proof that the list itself asked for it (a believed DKIM signature
// over both list headers); otherwise the same address opens as the list's web page.
UnsubscribeMethod provenMethod(UnsubscribeMethod method, const ParsedMessage* parsed, std::string_view incomingHost) {
    const auto* oneClick = std::get_if<UnsubscribeMethod::OneClick>(&method.value);
    if (!oneClick) return method;
    if (parsed && OneClickSignature::covers(parsed->headers, AuthenticationResults::evaluate(*parsed, incomingHost)))
        return method;
    return UnsubscribeMethod{UnsubscribeMethod::WebPage{oneClick->url}};
}

}  // namespace

std::optional<UnsubscribeMethod> MailStore::unsubscribeMethod(const OpenMessage& message) const {
    return methodFor(message.summary, message.parsed.get());
}

std::optional<UnsubscribeMethod> MailStore::unsubscribeMethod(const MessageSummary& summary) const {
    return methodFor(summary, nullptr);
}

void MailStore::requestUnsubscribe(const MessageSummary& summary, std::shared_ptr<const ParsedMessage> parsed) {
    auto method = methodFor(summary, parsed.get());
    if (!method) return;
    const auto mailbox = ref(summary);
    if (!mailbox) return;
    const MailAccount* account = findAccount(mailbox->accountID);
    const std::string host = account ? account->imap.host : std::string();
    // From the list or the subscriptions page there are no headers yet: a one-click offer waits
    // for the message, whose signature decides it.
    if (!parsed && std::holds_alternative<UnsubscribeMethod::OneClick>(method->value)) {
        StoreTask::spawn(env_.main, [self = shared_from_this(), summary, route = MessageRoute(mailbox->accountID, mailbox->path, summary.uid, summary.messageID)](TaskHandle) -> asio::awaitable<void> {
            auto loading = self->loadMessage(route, summary);
            auto loaded = co_await std::move(loading);
            if (loaded) self->requestUnsubscribe(summary, std::move(loaded));
            else if (auto plain = methodFor(summary, nullptr)) self->showUnsubscribeRequest(summary, nullptr, provenMethod(*plain, nullptr, ""));
        });
        return;
    }
    showUnsubscribeRequest(summary, parsed.get(), provenMethod(std::move(*method), parsed.get(), host));
}

void MailStore::showUnsubscribeRequest(const MessageSummary& summary, const ParsedMessage* parsed, UnsubscribeMethod method) {
    const std::vector<MailAddress> senders = parsed ? parsed->from : summary.from.addresses();
    if (senders.empty()) return;
    const auto mailbox = ref(summary);
    if (!mailbox) return;
    UnsubscribeRequest request{Uuid::random(), std::move(method), senders.front(), mailbox->accountID, summary.subject};
    changeRequests([&request](StoreRequests& requests) { requests.unsubscribeRequest = std::move(request); });
}

void MailStore::sendUnsubscribeMail(UnsubscribeRequest request, bool alsoBlock) {
    // Only the request the sheet shows is carried out: nothing is sent, least of all an e-mail
    // from the person's account, that they have not seen.
    if (requests_.unsubscribeRequest != request) return;
    changeRequests([](StoreRequests& requests) { requests.unsubscribeRequest.reset(); });

    const MailAddress& sender = request.sender;
    const std::string name = sender.shownName();
    if (alsoBlock) {
        const Date now = env_.clock->now();
        changeScreener([&](ScreenerBook& book) {
            book.setDecision(ScreenerDecision::blocked, sender.email, now);
        });
    }

    std::visit(
        [&](const auto& method) {
            using Method = std::decay_t<decltype(method)>;
            if constexpr (std::is_same_v<Method, UnsubscribeMethod::OneClick>) {
                unsubscribeOneClick(method.url, name);
            } else if constexpr (std::is_same_v<Method, UnsubscribeMethod::Mailto>) {
                sendUnsubscribeEmail(method, request.accountID, name);
            } else {
                env_.system->openURL(method.url);
            }
        },
        request.method.value);
}

void MailStore::unsubscribeOneClick(const std::string& url, const std::string& name) {
    if (!env_.unsubscriber) {
        CurlHTTPClient::Options options;
        options.timeout = std::chrono::seconds(20);
        options.maxResponseBytes = 64 * 1024;  // the answer's body is not read
        env_.unsubscriber = std::make_shared<Unsubscriber>(std::make_shared<CurlHTTPClient>(options), env_.background);
    }
    // The request runs to its end even when the window closes meanwhile.
    StoreTask::spawn(env_.main, [self = shared_from_this(), unsubscriber = env_.unsubscriber, url,
                                 name](TaskHandle) -> asio::awaitable<void> {
        auto sending = unsubscriber->unsubscribe(url);
        const auto outcome = co_await std::move(sending);
        if (outcome) {
            self->showUndoToast("Unsubscribed from " + name, std::string(unsubscribeSymbol), nullptr);
            co_return;
        }
        if (outcome.error().kind == Unsubscriber::Failure::Kind::cancelled) co_return;
        const auto parsed = UnsubscribeURL::parse(url);
        const std::string host = parsed && parsed->host ? *parsed->host : std::string("the sender");
        self->setErrorMessage("The unsubscribe request to " + host + " failed: " + outcome.error().description());
    });
}

void MailStore::sendUnsubscribeEmail(const UnsubscribeMethod::Mailto& mailto, const Uuid& accountID,
                                     const std::string& name) {
    const MailAccount* account = findAccount(accountID);
    auto current = account ? session(account->id) : nullptr;
    if (!account || !current) {
        setErrorMessage("Corvane can't send the unsubscribe email right now (account locked or password needed).");
        return;
    }
    const OutgoingMessage message(
        MailAddress(account->name.empty() ? std::nullopt : std::optional<std::string_view>(account->name), account->email),
        {MailAddress(std::nullopt, mailto.address)}, {}, {}, mailto.subject, mailto.body, std::nullopt, {},
        env_.clock->now());
    // Sent at once over the account's submission server, to the list's address only: no outbox,
    // no undo window and no copy in Sent.
    std::string raw = MessageComposer::compose(message);
    StoreTask::spawn(env_.main, [self = shared_from_this(), current, raw = std::move(raw),
                                 recipients = message.allRecipients(), name](TaskHandle) -> asio::awaitable<void> {
        auto sending = current->sendInvitationReply(raw, recipients);
        const auto sent = co_await std::move(sending);
        if (!sent) {
            self->showError(sent.error());
            co_return;
        }
        self->showUndoToast("Unsubscribe email sent to " + name, std::string(unsubscribeSymbol), nullptr);
    });
}

}  // namespace corvane
