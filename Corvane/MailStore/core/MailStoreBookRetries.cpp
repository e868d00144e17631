// Changes to the books the background helper writes too (snoozes, follow-ups, the Screener) that
// could not be written when they were made: the helper owned the books, or the file could not be
// written. The store's copy carries them; they are kept beside the file's writer and written, to
// the file as it is then, by a retry a little later, again until they are written, so a later
// read of the file never drops them.
#include <algorithm>
#include <chrono>

#include "MailStore/core/MailStore.h"
#include "MailStore/core/SharedBookWriter.h"
#include "Support/Clock.h"

namespace corvane {

void MailStore::watchKeptBookChanges() {
    std::weak_ptr<MailStore> weak = weak_from_this();
    const auto kept = [weak] {
        if (auto self = weak.lock()) self->scheduleBookRetry();
    };
    snoozeWriter_->onKept(kept);
    followUpWriter_->onKept(kept);
    screenerWriter_->onKept(kept);
}

void MailStore::scheduleBookRetry() {
    if (isRetryingBookChanges()) return;
    std::weak_ptr<MailStore> weak = weak_from_this();
    auto clock = env_.clock;
    bookRetryTask_ = StoreTask::spawn(env_.main, [weak, clock](TaskHandle task) -> asio::awaitable<void> {
        auto sleep = task->sleep(*clock, std::chrono::seconds(ownerRetrySeconds));
        const std::error_code slept = co_await std::move(sleep);
        if (slept || task->isCancelled()) co_return;
        if (auto self = weak.lock()) self->retryKeptBookChanges();
    });
}

void MailStore::retryKeptBookChanges() {
    // A retry that is refused again asks for the next one.
    if (bookRetryTask_) bookRetryTask_.reset();
    retryKeptSnoozes();
    retryKeptFollowUps();
    retryKeptScreener();
}

}  // namespace corvane
