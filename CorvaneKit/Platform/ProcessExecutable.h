#pragma once
// Which program a local process runs, for accepting a peer on a socket by its program: the path
// the kernel shows for it and the file itself, so that a copy bound over the path in another mount
// namespace (which shows the same path) is told apart.
#include <sys/types.h>

#include <filesystem>

namespace corvane {

class ProcessExecutable {
public:
    // Process `pid` (as listed under `procRoot`) runs the file at `executable`: its exe link
    // names that file's real path, and the file opened through the link is that same file (device
    // and inode).
    static bool runs(pid_t pid, const std::filesystem::path& executable,
                     const std::filesystem::path& procRoot = "/proc");
};

}  // namespace corvane
