#pragma once
// Writing a whole buffer to a file descriptor: a short write goes on from where it stopped, an
// interrupted one is retried, and a write that makes no progress is an error rather than a loop.
#include <string_view>

namespace corvane {

// 0 when every byte was written, else the errno value (EIO for a write that wrote nothing).
int writeAll(int fd, std::string_view bytes);

}  // namespace corvane
