#pragma once
// Who owns the outbox: whoever holds an exclusive flock on Outbox/owner.lock in the support
// folder. The app takes it while it starts and keeps it for its life; the background helper takes
// it for each pass. The kernel ends the lock when the holder closes the descriptor or its process
// ends for any reason, a crash included. The file is created empty (0600) and never written,
// truncated or removed, and opened read-only (enough for flock).
//
// One object may be shared by any number of threads: the lock belongs to the object, not to a
// thread (no count of acquisitions). Two objects on the same path exclude each other, also
// within one process.
#include <filesystem>
#include <mutex>

namespace corvane {

class OwnerLock {
public:
    // Touches no file.
    explicit OwnerLock(std::filesystem::path url);
    // Releases the lock as unlock() does.
    ~OwnerLock();
    OwnerLock(const OwnerLock&) = delete;
    OwnerLock& operator=(const OwnerLock&) = delete;

    // <support folder>/Outbox/owner.lock.
    static std::filesystem::path defaultURL();

    const std::filesystem::path& url() const { return url_; }
    bool isHeld() const;

    // One attempt that never waits; true when this object holds the lock afterwards. Creates the
    // lock file's folder owner-only when missing. Every failure is just false; a lock file that
    // cannot be opened at all is logged, once for the object.
    bool tryLock();
    // Attempts until one succeeds or `timeout` seconds have passed, sleeping `pollInterval`
    // seconds between attempts (without holding the object's mutex). Blocks the calling thread.
    // At least one attempt is made, whatever the timeout.
    bool lock(double timeout, double pollInterval);
    // Gives the lock up; nothing when not held.
    void unlock();

private:
    // Opens the file and takes the flock; the descriptor, or -1. Called with mutex_ held.
    int attempt();

    std::filesystem::path url_;
    int fd_ = -1;  // >= 0 exactly while this object holds the lock
    bool reportedOpenFailure_ = false;  // an unopenable file is logged once per object
    mutable std::mutex mutex_;
};

}  // namespace corvane
