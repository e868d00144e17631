// The Outbox runner: the one place where the app hands queued messages to the mail servers. One
// task wakes when the earliest scheduled item is due, claims every due item whose account is
// ready, sends them one after the other through the account's session (serialised with the other
// operations on the same Message-ID) and sleeps until the next send date. It sends only while
// this process holds the outbox owner lock: without it the background helper sends, and the two
// never both send one item.
#include <asio/async_result.hpp>
#include <asio/use_awaitable.hpp>

#include <algorithm>
#include <chrono>

#include "Accounts/OwnerLock.h"
#include "MIME/MailAddress.h"
#include "MailStore/core/MailStore.h"
#include "MailStore/core/OutboxNotes.h"
#include "MailStore/core/QuotedSnippet.h"
#include "MailStore/core/SystemHookup.h"
#include "Protocols/MailErrorText.h"
#include "Support/Clock.h"
#include "Sync/SendFailureKind.h"

namespace corvane {

namespace {

using namespace std::chrono_literals;

constexpr std::string_view kAccountRemovedText = "The account was removed.";

// One cycle of the runner task; the next cycle runs in a fresh task.
asio::awaitable<void> outboxLoopPass(std::weak_ptr<MailStore> weak, TaskHandle task, std::shared_ptr<Clock> clock) {
    auto self = weak.lock();
    // Replaced before it began (several restarts in one turn): the newest task makes the pass.
    if (!self || task->isCancelled()) co_return;
    auto pass = self->sendDueOutboxItems();
    self.reset();
    const bool claimed = co_await std::move(pass);
    self = weak.lock();
    if (!self) co_return;
    if (task->isCancelled()) {
        // A restart came while this pass sent; the items it claimed may have made room for more.
        if (claimed) self->restartOutboxTask();
        co_return;
    }
    self->reportOutboxWaits();
    const auto next = self->books().outbox.nextSendDate();
    if (!next) co_return;  // stopped until something is queued or changes
    const Date now = clock->now();
    Clock::Duration wait = 60s;  // due, but its account waits
    if (*next > now) wait = std::clamp<Clock::Duration>(*next - now, 200ms, 300s);
    self.reset();
    auto sleep = task->sleep(*clock, wait);
    if (const std::error_code interrupted = co_await std::move(sleep)) co_return;
    if (task->isCancelled()) co_return;
    if (auto again = weak.lock()) again->restartOutboxTask();
}

// changeOutbox, awaited: true once the file holds the change.
asio::awaitable<bool> outboxChanged(std::shared_ptr<MailStore> store, std::function<void(Outbox&)> change) {
    auto initiate = [store, change = std::move(change)](auto handler) mutable {
        auto resume = std::make_shared<decltype(handler)>(std::move(handler));
        store->changeOutbox(std::move(change), [resume](bool written) { (*resume)(written); });
    };
    auto changing =
        asio::async_initiate<decltype(asio::use_awaitable), void(bool)>(std::move(initiate), asio::use_awaitable);
    co_return co_await std::move(changing);
}

// runDraftOperation, awaited.
asio::awaitable<std::expected<void, std::string>> draftOperation(std::shared_ptr<MailStore> store, std::string key,
                                                                 MailStore::DraftOperation operation) {
    auto initiate = [store, key = std::move(key), operation = std::move(operation)](auto handler) mutable {
        auto resume = std::make_shared<decltype(handler)>(std::move(handler));
        store->runDraftOperation(key, std::move(operation),
                                 [resume](std::expected<void, std::string> outcome) { (*resume)(std::move(outcome)); });
    };
    auto running = asio::async_initiate<decltype(asio::use_awaitable), void(std::expected<void, std::string>)>(
        std::move(initiate), asio::use_awaitable);
    co_return co_await std::move(running);
}

// The send itself, on the account's session; the error is kept for its classification.
asio::awaitable<std::expected<void, std::string>> sendOnSession(std::shared_ptr<StoreSession> session,
                                                                OutgoingMessage message,
                                                                std::optional<std::string> sentPath,
                                                                std::optional<std::string> draftsPath,
                                                                std::shared_ptr<std::optional<StoreSession::Error>> error) {
    auto sending = session->send(std::move(message), std::move(sentPath), std::move(draftsPath));
    auto sent = co_await std::move(sending);
    if (!sent) {
        *error = sent.error();
        co_return std::unexpected(MailErrorText::message(sent.error()));
    }
    co_return std::expected<void, std::string>{};
}

SendFailureKind failureKind(const StoreSession::Error& error) {
    if (const auto* transport = std::get_if<TransportError>(&error)) return sendFailureKind(*transport);
    return SendFailureKind::permanent;
}

}  // namespace

void MailStore::restartOutboxTask() {
    if (outboxTask_) (*outboxTask_)->cancel();
    std::weak_ptr<MailStore> weak = weak_from_this();
    auto clock = env_.clock;
    outboxTask_ = StoreTask::spawn(env_.main, [weak, clock](TaskHandle task) -> asio::awaitable<void> {
        return outboxLoopPass(weak, std::move(task), clock);
    });
}

asio::awaitable<bool> MailStore::sendDueOutboxItems() {
    auto self = shared_from_this();
    // Only the owner of the outbox sends; without the lock the helper does.
    if (!env_.ownerLock || !env_.ownerLock->isHeld()) co_return false;
    const Date now = env_.clock->now();
    Outbox probe = books_.outbox;
    const std::vector<OutboxItem> candidates =
        probe.claimDue(now, [this](const OutboxItem& item) { return !outboxWaitReason(item); });
    bool claimedAny = false;
    // Claimed one at a time, just before each is sent: a process that dies mid-send leaves only
    // that item "may or may not have gone out"; the rest still wait and go out once with the
    // next owner.
    for (const auto& candidate : candidates) {
        // The published outbox first, before any await, so a second pass or an Undo sees the
        // claim; then the file as it is inside its lock, which decides: an item it no longer
        // shows waiting (the helper sent or failed it while this process did not own the
        // outbox) is not sent again. Nothing goes out before the file says it is being sent.
        auto fileClaimed = std::make_shared<std::vector<OutboxItem>>();
        auto saving = outboxChanged(self, [id = candidate.id, now, fileClaimed](Outbox& outbox) {
            *fileClaimed = outbox.claimDue(now, [&id](const OutboxItem& item) { return item.id == id; });
        });
        if (!co_await std::move(saving)) {
            changeOutbox([candidate](Outbox& outbox) {
                outbox.reschedule(candidate.id, candidate.sendAt, candidate.retryNote);
            });
            break;
        }
        if (fileClaimed->empty()) continue;
        claimedAny = true;
        auto delivering = deliver(fileClaimed->front());
        co_await std::move(delivering);
    }
    co_return claimedAny;
}

asio::awaitable<void> MailStore::deliver(OutboxItem item) {
    auto self = shared_from_this();  // held for the length of the delivery
    const MailAccount* found = findAccount(item.accountID);
    if (found == nullptr) {
        sendFailed(item, std::string(kAccountRemovedText));
        co_return;
    }
    const MailAccount account = *found;
    auto current = session(account.id);
    if (!current) {
        std::string note = outboxWaitReason(item).value_or(std::string(OutboxNotes::passwordWait));
        changeOutbox([id = item.id, now = env_.clock->now(), note = std::move(note)](Outbox& outbox) {
            outbox.reschedule(id, now, note);
        });
        co_return;
    }
    const MailAddress from(account.name.empty() ? std::nullopt : std::optional<std::string_view>(account.name),
                           account.email);
    OutgoingMessage message = item.outgoingMessage(from, env_.clock->now());
    std::optional<std::string> sentPath;
    if (const auto sent = specialMailbox(SpecialUse::sent, account.id)) sentPath = sent->path;
    std::optional<std::string> draftsPath;
    if (item.savedAsDraft)
        if (const auto drafts = specialMailbox(SpecialUse::drafts, account.id)) draftsPath = drafts->path;

    std::optional<StoreSession::Error> failure;
    std::optional<MailError> insecure;
    if (auto secure = account.smtp.requireSecure(); !secure) insecure = secure.error();
    if (!insecure) {
        auto error = std::make_shared<std::optional<StoreSession::Error>>();
        auto operation = [current, message = std::move(message), sentPath, draftsPath, error] {
            return sendOnSession(current, message, sentPath, draftsPath, error);
        };
        auto running = draftOperation(self, item.messageID, std::move(operation));
        const auto outcome = co_await std::move(running);
        if (outcome) {
            auto finishing = didSend(item, current, draftsPath);
            co_await std::move(finishing);
            co_return;
        }
        failure = *error;
    }

    SendFailureKind kind = SendFailureKind::permanent;
    std::string text;
    if (insecure) {
        text = MailErrorText::message(*insecure);
    } else if (failure) {
        kind = failureKind(*failure);
        text = MailErrorText::message(*failure);
    }
    if (kind == SendFailureKind::transient) {
        if (outboxSendFailed(item, text)) co_return;
        sendFailed(item, "Couldn't send after " + std::to_string(item.attempts) + " tries. " + text);
        co_return;
    }
    // Permanent, or uncertain: the server may have taken it, so it is never retried by itself.
    sendFailed(item, text);
}

void MailStore::sendFailed(const OutboxItem& item, const std::string& reason) {
    sync_.announcedWaiting.erase(item.id);
    changeOutbox([id = item.id, reason](Outbox& outbox) { outbox.markFailed(id, reason); });
    restoreArchiveTargets(item);
    if (env_.defaults->boolean("notificationsEnabled").value_or(true))
        if (const MailAccount* account = findAccount(item.accountID))
            env_.system->notifySendFailure(item, *account, reason);
    showUndoToast("Couldn't send " + quotedSnippet(item.subject) + ". It's in the Outbox.", "exclamationmark.triangle",
                  {});
}

}  // namespace corvane
