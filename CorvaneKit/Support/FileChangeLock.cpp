/*
 * Opens the lock file through its folder's descriptor and takes an exclusive flock on it in the
 * constructor; the destructor gives it up. A failure to lock leaves fd_ at -1 and the reason in
 * error_, so held() has to be checked before the file is changed.
 */
#include "Support/FileChangeLock.h"
#include "Support/AppFolders.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <thread>

namespace corvane {

FileChangeLock::FileChangeLock(const std::filesystem::path& file, std::optional<std::chrono::milliseconds> wait) {
    const std::string lockName = file.filename().string() + ".lock";
    // A bare file name has an empty parent path, which stands for the current folder.
    const auto folder = AppFolders::open(file.has_parent_path() ? file.parent_path() : std::filesystem::path("."));
    if (!folder) {
        error_ = folder.error().message();
        return;
    }
    fd_ = ::openat(folder->fd(), lockName.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0) {
        error_ = std::error_code(errno, std::generic_category()).message();
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + wait.value_or(std::chrono::milliseconds(0));
    // Without `wait` flock itself blocks; with it each try returns at once, and the deadline is
    // looked at only after a failed try, so a wait of 0 still tries once.
    while (::flock(fd_, wait ? LOCK_EX | LOCK_NB : LOCK_EX) != 0) {
        if (errno == EINTR) continue;
        if (wait && errno == EWOULDBLOCK && std::chrono::steady_clock::now() < deadline) {
            // Holders keep it for one read and write of a small file: a short nap is enough.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            continue;
        }
        timedOut_ = wait && errno == EWOULDBLOCK;
        error_ = timedOut_ ? "held by another process" : std::error_code(errno, std::generic_category()).message();
        ::close(fd_);
        fd_ = -1;
        return;
    }
}

FileChangeLock::~FileChangeLock() {
    if (fd_ >= 0) ::close(fd_);  // closing ends the lock
}

}  // namespace corvane
