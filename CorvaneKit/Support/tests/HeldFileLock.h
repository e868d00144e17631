#pragma once
// Another process's hold on a lock file, as FileChangeLock takes it (an exclusive flock, the file
// made when missing). A lock of another open file description conflicts with the code under test
// even in this process.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>

namespace corvane::testing {

struct HeldFileLock {
    int fd = -1;
    explicit HeldFileLock(const std::filesystem::path& path) : fd(::open(path.c_str(), O_RDWR | O_CREAT, 0600)) {
        if (fd >= 0) ::flock(fd, LOCK_EX);
    }
    void release() {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
    ~HeldFileLock() { release(); }
    HeldFileLock(const HeldFileLock&) = delete;
    HeldFileLock& operator=(const HeldFileLock&) = delete;
};

}  // namespace corvane::testing
