/*
 * Reads a file to its end in 64 KiB pieces through a plain descriptor, closing it on both the good
 * and the failing path.
 */
#include "Support/FileContents.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace corvane {

std::expected<std::string, std::error_code> readFileContents(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::unexpected(std::error_code(errno, std::generic_category()));
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A read may give fewer bytes than asked for; only 0 means the end.
        if (n > 0) {
            bytes.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            // errno is saved before close(), which may change it.
            const std::error_code error(errno, std::generic_category());
            ::close(fd);
            return std::unexpected(error);
        }
    }
    ::close(fd);
    return bytes;
}

}  // namespace corvane
