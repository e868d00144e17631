#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>

#include "Support/FileChangeLock.h"
#include "Support/Uuid.h"

namespace corvane {
namespace {

// Whether another open of the lock file (as another process would have) can take the lock now.
bool othersCanLock(const std::filesystem::path& lockFile) {
    const int fd = ::open(lockFile.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const bool taken = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return taken;
}

TEST(FileChangeLock, HoldsTheLockFileBesideTheFileUntilReleased) {
    const auto folder = std::filesystem::temp_directory_path() / ("corvane-filelock-" + Uuid::random().string());
    std::filesystem::create_directories(folder);
    const auto book = folder / "Screener.json";
    const auto lockFile = folder / "Screener.json.lock";
    {
        FileChangeLock held(book);
        ASSERT_TRUE(held.held()) << held.error();
        EXPECT_TRUE(std::filesystem::exists(lockFile));
        EXPECT_FALSE(std::filesystem::exists(book));  // the file itself is left alone
        EXPECT_FALSE(othersCanLock(lockFile));
    }
    EXPECT_TRUE(othersCanLock(lockFile));
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace corvane
