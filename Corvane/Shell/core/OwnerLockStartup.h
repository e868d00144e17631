#pragma once
// Taking the outbox at start: a short wait on the main thread, then, when the background helper
// still holds the lock, a wait in the background that makes the lock the app's as soon as the
// helper lets go. The lock is never released by the app; it ends with the process. Once the lock
// is the app's, the sends an earlier holder was killed in the middle of become failed, so the
// user can retry them (OutboxStore::failInterruptedSends on the outbox file beside the lock).
#include <chrono>
#include <memory>

namespace corvane {

class OwnerLock;

struct OwnerLockStartup {
    double firstTimeout = 5;           // seconds the start-up may block
    double firstPollInterval = 0.1;
    double backgroundTimeout = 3.1536e7;  // a year: in practice until the holder lets go
    double backgroundPollInterval = 0.5;

    enum class Outcome { acquired, waitingInBackground };

    // The background wait keeps its own reference to `lock`, so the lock outlives the app's
    // objects when the app ends while still waiting.
    Outcome take(std::shared_ptr<OwnerLock> lock) const;
    // `lock` must outlive the background wait.
    Outcome take(OwnerLock& lock) const;
};

}  // namespace corvane
