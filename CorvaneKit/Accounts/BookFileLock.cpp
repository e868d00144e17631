#include "Accounts/BookFileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

#include "Platform/Logger.h"
#include "Platform/SecureFileSystem.h"

namespace corvane {

std::filesystem::path BookFileLock::lockURL(const std::filesystem::path& book) {
    auto url = book;
    url += ".lock";
    return url;
}

std::optional<BookFileLock> BookFileLock::hold(const std::filesystem::path& book) {
    const auto url = lockURL(book);
    (void)SecureFileSystem::createPrivateDirectory(url.parent_path());
    // Read-only is enough for flock, so a lock file left read-only still works.
    const int fd = ::open(url.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        Logger("storage").error("Corvane: couldn't open " + url.filename().string() + ": " +
                                std::error_code(errno, std::generic_category()).message());
        return std::nullopt;
    }
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno == EINTR) continue;
        Logger("storage").error("Corvane: couldn't lock " + url.filename().string() + ": " +
                                std::error_code(errno, std::generic_category()).message());
        ::close(fd);
        return std::nullopt;
    }
    return BookFileLock(fd);
}

BookFileLock::BookFileLock(BookFileLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

BookFileLock& BookFileLock::operator=(BookFileLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

BookFileLock::~BookFileLock() {
    // Closing the only descriptor releases the flock.
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace corvane
