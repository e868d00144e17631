#include "Support/FileChangeLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace corvane {

FileChangeLock::FileChangeLock(const std::filesystem::path& file) {
    const std::filesystem::path lockFile = file.parent_path() / (file.filename().string() + ".lock");
    fd_ = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0) {
        error_ = std::error_code(errno, std::generic_category()).message();
        return;
    }
    while (::flock(fd_, LOCK_EX) != 0) {
        if (errno == EINTR) continue;
        error_ = std::error_code(errno, std::generic_category()).message();
        ::close(fd_);
        fd_ = -1;
        return;
    }
}

FileChangeLock::~FileChangeLock() {
    if (fd_ >= 0) ::close(fd_);  // closing ends the lock
}

}  // namespace corvane
