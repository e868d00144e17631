#pragma once
// An exclusive flock on the lock file beside a file ("<name>.lock", created 0600), held for one
// read-modify-write of that file, so two processes changing it never lose each other's changes.
// Waits for the lock (or at most `wait`, then reports it as held elsewhere); the kernel ends it when
// the object closes its descriptor or the process dies. The lock file is never written or removed,
// nor reached through a link in the app's folders (AppFolders::open).
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace corvane {

class FileChangeLock {
public:
    explicit FileChangeLock(const std::filesystem::path& file,
                            std::optional<std::chrono::milliseconds> wait = std::nullopt);
    ~FileChangeLock();
    FileChangeLock(const FileChangeLock&) = delete;
    FileChangeLock& operator=(const FileChangeLock&) = delete;

    bool held() const { return fd_ >= 0; }
    // Why the lock could not be taken; empty while held.
    const std::string& error() const { return error_; }
    // True when the wait ran out while another holder kept the lock.
    bool timedOut() const { return timedOut_; }

private:
    int fd_ = -1;
    std::string error_;
    bool timedOut_ = false;
};

}  // namespace corvane
