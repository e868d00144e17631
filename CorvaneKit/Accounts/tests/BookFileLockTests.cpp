#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>

#include "Accounts/BookFileLock.h"
#include "Support/Uuid.h"

namespace corvane {
namespace {

// Whether another open of the lock file (as another process would have) can take the lock now.
bool othersCanLock(const std::filesystem::path& book) {
    const int fd = ::open(BookFileLock::lockURL(book).c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const bool taken = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return taken;
}

TEST(BookFileLock, HoldsTheLockFileBesideTheBookUntilReleased) {
    const auto folder = std::filesystem::temp_directory_path() / ("corvane-booklock-" + Uuid::random().string());
    const auto book = folder / "Screener.json";
    {
        auto held = BookFileLock::hold(book);
        ASSERT_TRUE(held);
        EXPECT_TRUE(std::filesystem::exists(folder / "Screener.json.lock"));
        EXPECT_FALSE(std::filesystem::exists(book));  // the book itself is left alone
        EXPECT_FALSE(othersCanLock(book));
        auto moved = std::move(*held);
        held.reset();
        EXPECT_FALSE(othersCanLock(book));
    }
    EXPECT_TRUE(othersCanLock(book));
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace corvane
