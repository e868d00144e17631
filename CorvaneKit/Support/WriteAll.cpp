#include "Support/WriteAll.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>

namespace corvane {

int writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // One call writes at most about 2 GiB on Linux; ask for no more than 1 GiB at a time.
        const std::size_t chunk = std::min<std::size_t>(bytes.size(), std::size_t{1} << 30);
        const ssize_t n = ::write(fd, bytes.data(), chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return EIO;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

}  // namespace corvane
