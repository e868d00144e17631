#include "qt/OwnerLockStartup.h"

#include <thread>

#include "Accounts/OwnerLock.h"

namespace corvane {

OwnerLockStartup::Outcome OwnerLockStartup::take(std::shared_ptr<OwnerLock> lock) const {
    if (lock->lock(firstTimeout, firstPollInterval)) return Outcome::acquired;
    // A detached thread rather than a pool: a pool would make the process wait for this at exit.
    std::thread([lock = std::move(lock), timeout = backgroundTimeout, poll = backgroundPollInterval] {
        lock->lock(timeout, poll);
    }).detach();
    return Outcome::waitingInBackground;
}

OwnerLockStartup::Outcome OwnerLockStartup::take(OwnerLock& lock) const {
    return take(std::shared_ptr<OwnerLock>(std::shared_ptr<OwnerLock>(), &lock));
}

}  // namespace corvane
