// Quitting: removals waiting for their undo window reach the server, what waits in its undo-send
// window goes out, nothing is cut off while it is being
// sent, drafts being saved reach the Drafts mailbox, and everything the store has queued for its
// files reaches the disk before the app ends.
#include <algorithm>
#include <functional>
#include <vector>

#include <asio/async_result.hpp>
#include <asio/co_spawn.hpp>
#include <asio/post.hpp>
#include <asio/use_awaitable.hpp>

#include "Accounts/LocalJSONStore.h"
#include "Accounts/MailCache.h"
#include "MailStore/core/IdentityMemoryStore.h"
#include "MailStore/core/MailOrganizer.h"
#include "MailStore/core/MailStore.h"
#include "MailStore/core/ProfileCenter.h"
#include "MessageList/SnoozeStore.h"
#include "Support/Clock.h"

namespace corvane {

namespace {

// flushStores, awaited.
asio::awaitable<void> flushed(std::shared_ptr<MailStore> store) {
    auto initiate = [store](auto handler) {
        auto resume = std::make_shared<decltype(handler)>(std::move(handler));
        store->flushStores([resume] { (*resume)(); });
    };
    auto flushing =
        asio::async_initiate<decltype(asio::use_awaitable), void()>(std::move(initiate), asio::use_awaitable);
    co_await std::move(flushing);
}

}  // namespace

void MailStore::savePinBook() { pinStore_->saveAsync(books_.pinBook); }

void MailStore::saveMuteBook() { muteStore_->saveAsync(books_.muteBook); }

void MailStore::flushStores(std::function<void()> done) {
    // A signature edit still waiting for its pause is written now.
    if (signatureSaveTask_) {
        (*signatureSaveTask_)->cancel();
        signatureSaveTask_.reset();
        saveAccounts();
    }
    // The piles, tab corrections, templates, pins, mutes, profiles and the organizer are written
    // on queues of their own, apart from the books shared with the helper: a change made just
    // before quitting is lost unless the quit waits for each of them too. In this order.
    std::vector<std::function<asio::awaitable<void>()>> flushes{
        [piles = pileStore_] { return piles->flush(); },
        [tabs = tabStore_] { return tabs->flush(); },
        [templates = templateStore_] { return templates->flush(); },
        [pins = pinStore_] { return pins->flush(); },
        [mutes = muteStore_] { return mutes->flush(); },
        [profiles = env_.profiles] { return profiles->flush(); }};
    if (organizer_) flushes.emplace_back([organizer = organizer_] { return organizer->flush(); });
    if (identityMemory_) flushes.emplace_back([memory = identityMemory_] { return memory->flush(); });
    flushes.emplace_back([snoozes = snoozeStore_] { return snoozes->flush(); });
    flushes.emplace_back([cache = cache_] { return cache->flush(); });
    auto wait = [outbox = outboxQueue_, flushes = std::move(flushes)]() -> asio::awaitable<void> {
        auto outboxWritten = asio::post(outbox, asio::use_awaitable);
        co_await std::move(outboxWritten);
        for (const auto& flush : flushes) {
            auto written = flush();
            co_await std::move(written);
        }
    };
    auto main = env_.main;
    flushAccountWrites([main, wait = std::move(wait), done = std::move(done)]() mutable {
        asio::co_spawn(main, std::move(wait), [done = std::move(done)](const std::exception_ptr&) { done(); });
    });
}

asio::awaitable<void> MailStore::waitWhileSending(TaskHandle task) {
    std::weak_ptr<MailStore> weak = weak_from_this();
    auto clock = env_.clock;
    while (true) {
        auto self = weak.lock();
        if (!self || task->isCancelled()) co_return;
        const auto& items = self->books_.outbox.items;
        if (std::ranges::none_of(items, &OutboxItem::isSending)) co_return;
        self.reset();
        auto sleep = task->sleep(*clock, std::chrono::milliseconds(100));
        if (const std::error_code interrupted = co_await std::move(sleep)) co_return;
    }
}

void MailStore::prepareForQuit(std::function<void()> done) {
    clearCopiedCode();
    std::weak_ptr<MailStore> weak = weak_from_this();
    auto finished = std::make_shared<std::function<void()>>(std::move(done));
    StoreTask::spawn(env_.main, [weak, finished](TaskHandle task) -> asio::awaitable<void> {
        // 1. The books as they are, with the changes kept while the helper owned them when they
        // can be written now.
        if (auto self = weak.lock()) {
            self->retryKeptBookChanges();
            auto first = flushed(self);
            self.reset();
            co_await std::move(first);
        }
        // 2. Removals waiting for their undo window are carried out now, one after the other.
        if (auto self = weak.lock()) {
            // In the order the actions were taken, not the order of their ids.
            std::vector<std::pair<std::uint64_t, Uuid>> started;
            for (const auto& [id, removal] : self->pendingRemovals_)
                started.emplace_back(removal.sequence, id);
            std::ranges::sort(started);
            std::vector<Uuid> waiting;
            for (const auto& entry : started) waiting.push_back(entry.second);
            self.reset();
            for (const auto& id : waiting) {
                self = weak.lock();
                if (!self) break;
                if (const auto found = self->pendingRemovals_.find(id); found != self->pendingRemovals_.end())
                    if (found->second.task) (*found->second.task)->cancel();
                auto committing = self->commitRemoval(id);
                self.reset();
                co_await std::move(committing);
            }
        }
        // 3. Messages in their undo-send window go out now; send-later items and items waiting
        // for a retry stay for the helper.
        if (auto self = weak.lock()) {
            const Date now = self->env_.clock->now();
            std::vector<Uuid> due;
            for (const OutboxItem& item : self->books_.outbox.items)
                if (item.isWaiting() && !item.isScheduled && item.sendAt > now && !item.retryNote)
                    due.push_back(item.id);
            if (!due.empty())
                self->changeOutbox([due, now](Outbox& outbox) {
                    for (const Uuid& id : due) outbox.resetForRetry(id, now);
                });
            auto send = self->sendDueOutboxItems();
            self.reset();
            co_await std::move(send);
        }
        // 4. Nothing is cut off while it is being sent.
        if (auto self = weak.lock()) {
            auto sending = self->waitWhileSending(task);
            self.reset();
            co_await std::move(sending);
        }
        // 5. Drafts on their way to the server, the last saves of the compose windows open at the
        // quit among them, are stored before the app ends.
        if (auto self = weak.lock()) {
            std::vector<TaskHandle> saving;
            for (const auto& entry : self->draftOperations_) saving.push_back(entry.second);
            self.reset();
            for (const auto& operation : saving) {
                if (operation->isFinished()) continue;
                auto ending = operation->ended();
                co_await std::move(ending);
            }
        }
        // 6. The outbox after sending and everything changed meanwhile.
        if (auto self = weak.lock()) {
            auto second = flushed(self);
            self.reset();
            co_await std::move(second);
        }
        (*finished)();
    });
}

}  // namespace corvane
