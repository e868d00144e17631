#include "Shell/core/OwnerLockStartup.h"

#include <asio/any_io_executor.hpp>
#include <asio/system_executor.hpp>

#include <thread>

#include "Accounts/OwnerLock.h"
#include "Triage/OutboxStore.h"

namespace corvane {

namespace {

// The new owner's first duty (see OutboxStore::failInterruptedSends), on the thread that took the
// lock. The outbox file lies beside its lock; the store's queue is never used here.
void takeOver(const OwnerLock& lock) {
    const OutboxStore outbox(lock.url().parent_path() / "outbox.json", lock,
                             asio::any_io_executor(asio::system_executor()));
    (void)outbox.failInterruptedSends();
}

}  // namespace

OwnerLockStartup::Outcome OwnerLockStartup::take(std::shared_ptr<OwnerLock> lock) const {
    if (lock->lock(firstTimeout, firstPollInterval)) {
        takeOver(*lock);
        return Outcome::acquired;
    }
    // A detached thread rather than a pool: a pool would make the process wait for this at exit.
    std::thread([lock = std::move(lock), timeout = backgroundTimeout, poll = backgroundPollInterval] {
        if (lock->lock(timeout, poll)) takeOver(*lock);
    }).detach();
    return Outcome::waitingInBackground;
}

OwnerLockStartup::Outcome OwnerLockStartup::take(OwnerLock& lock) const {
    return take(std::shared_ptr<OwnerLock>(std::shared_ptr<OwnerLock>(), &lock));
}

}  // namespace corvane
