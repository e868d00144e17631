#include "qt/OwnerLockStartup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "Accounts/OwnerLock.h"
#include "Support/Uuid.h"

namespace corvane {
namespace {

struct LockFolder {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / ("owner-lock-" + Uuid::random().string());
    std::filesystem::path file = folder / "Outbox" / "owner.lock";
    ~LockFolder() { std::filesystem::remove_all(folder); }
};

constexpr OwnerLockStartup quick{0.05, 0.01, 30, 0.01};

TEST(OwnerLockStartup, TakesAFreeLockAtOnce) {
    LockFolder temp;
    OwnerLock lock(temp.file);
    EXPECT_EQ(quick.take(lock), OwnerLockStartup::Outcome::acquired);
    EXPECT_TRUE(lock.isHeld());
}

TEST(OwnerLockStartup, WaitsInTheBackgroundWhileTheHelperHoldsItAndTakesItWhenReleased) {
    LockFolder temp;
    auto helper = std::make_unique<OwnerLock>(temp.file);
    ASSERT_TRUE(helper->tryLock());
    static OwnerLock* app = nullptr;  // outlives the detached wait, as the app's lock does
    app = new OwnerLock(temp.file);
    EXPECT_EQ(quick.take(*app), OwnerLockStartup::Outcome::waitingInBackground);
    EXPECT_FALSE(app->isHeld());
    helper.reset();
    for (int i = 0; i < 2000 && !app->isHeld(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(app->isHeld());
}

TEST(OwnerLockStartup, TheBackgroundWaitOutlivesTheAppsReference) {
    LockFolder temp;
    auto helper = std::make_unique<OwnerLock>(temp.file);
    ASSERT_TRUE(helper->tryLock());
    auto app = std::make_shared<OwnerLock>(temp.file);
    std::weak_ptr<OwnerLock> waiting = app;
    EXPECT_EQ(quick.take(app), OwnerLockStartup::Outcome::waitingInBackground);
    app.reset();  // the app ends while the helper still holds the outbox
    EXPECT_FALSE(waiting.expired());
    // Once the helper lets go the wait takes the lock and ends, dropping the last reference.
    helper.reset();
    for (int i = 0; i < 2000 && !waiting.expired(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(waiting.expired());
}

}  // namespace
}  // namespace corvane
