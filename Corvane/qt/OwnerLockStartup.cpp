#include "qt/OwnerLockStartup.h"

#include <thread>

#include "Accounts/OwnerLock.h"

namespace corvane {

OwnerLockStartup::Outcome OwnerLockStartup::take(OwnerLock& lock) const {
    if (lock.lock(firstTimeout, firstPollInterval)) return Outcome::acquired;
    // A detached thread rather than a pool: a pool would make the process wait for this at exit.
    std::thread([&lock, timeout = backgroundTimeout, poll = backgroundPollInterval] {
        lock.lock(timeout, poll);
    }).detach();
    return Outcome::waitingInBackground;
}

}  // namespace corvane
