/*
 * Compares the kernel's exe link of a process with an installed program, first by path and then by
 * device and inode; a step that fails counts as no match.
 */
#include "Platform/ProcessExecutable.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <system_error>

namespace corvane {

bool ProcessExecutable::runs(pid_t pid, const std::filesystem::path& executable, const std::filesystem::path& procRoot) {
    if (pid <= 0 || executable.empty()) return false;
    std::error_code error;
    const auto expected = std::filesystem::canonical(executable, error);
    if (error) return false;
    const auto link = procRoot / std::to_string(pid) / "exe";
    const auto shown = std::filesystem::read_symlink(link, error);
    if (error || shown != expected) return false;
    struct stat installed {};
    if (::stat(expected.c_str(), &installed) != 0) return false;
    // O_PATH needs no read permission on the file, and opening through the link reaches the
    // running file itself, whatever its path names by now.
    const int fd = ::open(link.c_str(), O_PATH | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat running {};
    const bool known = ::fstat(fd, &running) == 0;
    ::close(fd);
    return known && running.st_dev == installed.st_dev && running.st_ino == installed.st_ino;
}

}  // namespace corvane
