// Sending the due outbox items while the app is closed: claim them in the file, send each over
// a fresh session, and write each outcome back at once.
#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>

#include <set>
#include <utility>

#include "Accounts/MailCache.h"
#include "HelperRunner.h"
#include "MIME/MailAddress.h"
#include "MIME/OutgoingMessage.h"
#include "Protocols/MailErrorText.h"
#include "Sync/AccountSession.h"

namespace corvane {

namespace {

constexpr std::string_view kAccountRemovedText = "The account was removed.";

asio::awaitable<void> disconnectSession(std::shared_ptr<AccountSession> session) {
    auto closing = session->disconnect();
    co_await std::move(closing);
}

}  // namespace

const Mailbox* HelperRunner::firstWithUse(const std::vector<Mailbox>& mailboxes, SpecialUse use) {
    for (const auto& mailbox : mailboxes) {
        if (mailbox.specialUse && *mailbox.specialUse == use) return &mailbox;
    }
    return nullptr;
}

asio::awaitable<void> HelperRunner::deliverOutbox(std::vector<MailAccount> accounts) {
    // The claim and every outcome are changes of the file as it is then: the app may queue, undo
    // or edit items meanwhile, and writing a copy read earlier would lose that. Nothing goes out
    // unless the file says it is being sent: an item still "scheduled" on disk would be sent
    // again by the next pass, or by the app after a crash. Items are claimed one at a time, just
    // before each is sent: a pass killed mid-send leaves only that one item "may or may not have
    // gone out"; the others are still waiting and go out once with the next owner.
    const Date claimedAt = now();
    std::set<Uuid> handled;
    for (;;) {
        std::optional<OutboxItem> item;
        auto claiming = outboxStore_.change([&](Outbox& outbox) {
            item.reset();
            auto claimed = outbox.claimDue(
                claimedAt,
                [&](const OutboxItem& due) {
                    if (item || handled.contains(due.id)) return false;
                    item = due;
                    return true;
                },
                OutboxItem::Sending{.byHelper = true});
            item = claimed.empty() ? std::nullopt : std::optional<OutboxItem>(claimed.front());
        });
        if (!claiming || !item) co_return;
        handled.insert(item->id);
        auto delivering = deliver(*item, accounts);
        DeliveryResult result = co_await std::move(delivering);
        if (auto* failed = std::get_if<DeliveryResult::Failed>(&result.value)) {
            (void)outboxStore_.change([&](Outbox& outbox) { outbox.markFailed(item->id, failed->reason); });
            if (failed->account) postSendFailure(*item, failed->reason, *failed->account);
        } else {
            const auto& sent = std::get<DeliveryResult::Sent>(result.value);
            (void)outboxStore_.change([&](Outbox& outbox) { outbox.remove(item->id); });
            recordSent(*item, sent.account);
        }
    }
}

asio::awaitable<HelperRunner::DeliveryResult> HelperRunner::deliver(OutboxItem item,
                                                                    std::vector<MailAccount> accounts) {
    const MailAccount* found = nullptr;
    for (const auto& account : accounts) {
        if (account.id == item.accountID) {
            found = &account;
            break;
        }
    }
    if (found == nullptr)
        co_return DeliveryResult{DeliveryResult::Failed{std::string(kAccountRemovedText), std::nullopt}};
    const MailAccount account = *found;

    auto asking = credentials(account);
    Credentials credential = co_await std::move(asking);
    if (auto* text = std::get_if<std::string>(&credential)) {
        co_return DeliveryResult{DeliveryResult::Failed{std::move(*text), account}};
    }

    const std::vector<Mailbox> mailboxes = cache_->loadMailboxes(account.id).value_or(std::vector<Mailbox>{});
    std::optional<std::string> sentPath;
    if (const Mailbox* sent = firstWithUse(mailboxes, SpecialUse::sent)) sentPath = sent->path;
    std::optional<std::string> draftsPath;
    if (item.savedAsDraft) {
        if (const Mailbox* drafts = firstWithUse(mailboxes, SpecialUse::drafts)) draftsPath = drafts->path;
    }

    auto session = std::make_shared<AccountSession>(services_.libraryExecutor, account,
                                                    std::get<CredentialProvider>(std::move(credential)),
                                                    services_.transportFactory, nullptr);
    // Every way out leaves the session to close in the background; the result doesn't wait.
    struct Disconnect {
        asio::any_io_executor executor;
        std::shared_ptr<AccountSession> session;
        ~Disconnect() { asio::co_spawn(executor, disconnectSession(std::move(session)), asio::detached); }
    } disconnect{main_, session};

    const auto failedWith = [&account](std::string text) {
        return DeliveryResult{DeliveryResult::Failed{std::move(text), account}};
    };
    if (auto secure = account.smtp.requireSecure(); !secure)
        co_return failedWith(secure.error().errorDescription());
    const MailAddress from(
        account.name.empty() ? std::nullopt : std::optional<std::string_view>(account.name), account.email);
    OutgoingMessage message = item.outgoingMessage(from, now());
    if (auto valid = message.validateAddresses(); !valid)
        co_return failedWith(valid.error().errorDescription());

    auto sending = session->send(std::move(message), sentPath, draftsPath);
    auto sent = co_await std::move(sending);
    // The reason is shown to the user: the mail error texts' words, never the socket layer's.
    if (!sent) co_return failedWith(MailErrorText::message(sent.error()));

    if (item.replyMailbox && item.replyUID) {
        auto flagging = session->setFlag("\\Answered", true, {*item.replyUID}, *item.replyMailbox);
        (void)co_await std::move(flagging);
        if (item.archiveOriginal && !mailboxes.empty()) {
            const Mailbox* target = firstWithUse(mailboxes, SpecialUse::archive);
            if (target == nullptr) target = firstWithUse(mailboxes, SpecialUse::all);
            if (target != nullptr && target->path != *item.replyMailbox) {
                auto moving = session->move({*item.replyUID}, *item.replyMailbox, target->path);
                (void)co_await std::move(moving);
            }
        }
    }
    co_return DeliveryResult{DeliveryResult::Sent{account}};
}

}  // namespace corvane
