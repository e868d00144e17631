#include "Accounts/OwnerLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <fmt/format.h>

#include <cerrno>
#include <chrono>
#include <system_error>
#include <thread>

#include "Accounts/AccountStore.h"
#include "Platform/Logger.h"
#include "Platform/SecureFileSystem.h"
#include "Support/AppFolders.h"

namespace corvane {

OwnerLock::OwnerLock(std::filesystem::path url) : url_(std::move(url)) {}

OwnerLock::~OwnerLock() { unlock(); }

std::filesystem::path OwnerLock::defaultURL() { return AccountStore::defaultDirectory() / "Outbox" / "owner.lock"; }

bool OwnerLock::isHeld() const {
    const std::lock_guard guard(mutex_);
    return fd_ >= 0;
}

int OwnerLock::attempt() {
    // A folder that cannot be made lets the open below fail on its own.
    (void)SecureFileSystem::createPrivateDirectory(url_.parent_path());
    // Read-only is enough for flock, so a lock file left read-only, or owned by another user (after
    // a run under sudo) but readable, still works. Neither the file nor a folder on the way to it
    // is a followed link.
    const auto folder = AppFolders::open(url_.parent_path());
    const int fd = folder ? ::openat(folder->fd(), url_.filename().c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600)
                          : -1;
    if (fd < 0) {
        const int error = folder ? errno : folder.error().value();
        // Polling would otherwise fail the same way for ever without a word.
        if (!reportedOpenFailure_) {
            reportedOpenFailure_ = true;
            Logger("storage").error(fmt::format("couldn't open {} to take the outbox: {}", url_.filename().string(),
                                                std::error_code(error, std::generic_category()).message()));
        }
        return -1;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool OwnerLock::tryLock() {
    const std::lock_guard guard(mutex_);
    if (fd_ >= 0) return true;
    fd_ = attempt();
    return fd_ >= 0;
}

bool OwnerLock::lock(double timeout, double pollInterval) {
    using Clock = std::chrono::steady_clock;
    const auto toDuration = [](double seconds) {
        // NaN and negative waits count as none; absurdly long ones are capped (about 292 years).
        if (!(seconds > 0)) return Clock::duration::zero();
        const double capped = seconds < 9.0e9 ? seconds : 9.0e9;
        return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(capped));
    };
    const Clock::time_point deadline = Clock::now() + toDuration(timeout);
    const Clock::duration pause = toDuration(pollInterval);

    std::unique_lock guard(mutex_);
    while (fd_ < 0) {
        fd_ = attempt();
        if (fd_ >= 0) break;
        guard.unlock();
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(pause);
        guard.lock();
    }
    return true;
}

void OwnerLock::unlock() {
    const std::lock_guard guard(mutex_);
    if (fd_ < 0) return;
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
}

}  // namespace corvane
