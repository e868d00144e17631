// The cache limit over a started store: an eviction removes the least recently used bodies down to
// 90 % of the limit and keeps drafts, the log follows the bodies still on disk, and the limit and
// the time of the last run are kept in the defaults.
#include "MailStore/core/StorageController.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

#include "StoreHarness.h"
#include "Support/tests/ScratchFolder.h"

namespace corvane::testing {
namespace {

namespace fs = std::filesystem;
constexpr std::int64_t kMiB = std::int64_t{1} << 20;

class StorageControllerTest : public StoreHarness {
protected:
    void SetUp() override {
        writeAccounts({account});
        givePassword(account);
        writeCachedMailboxes(account.id, {folder("INBOX", SpecialUse::inbox), folder("Drafts", SpecialUse::drafts)});
        start();
    }

    fs::path bodyFile(const std::string& mailbox, std::uint32_t uid) const {
        return support() / "Cache" / account.id.string() / "bodies" / mailbox / ("7-" + std::to_string(uid) + ".eml");
    }
    // A body of `bytes` on disk (allocated, not written: the limits start at 512 MB), stored
    // `hoursAgo` before the store's clock.
    void plantBody(const std::string& mailbox, std::uint32_t uid, std::int64_t bytes, int hoursAgo) {
        store->cache().saveBody("x", account.id, mailbox, 7, uid);
        const fs::path file = bodyFile(mailbox, uid);
        const int fd = ::open(file.c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::posix_fallocate(fd, 0, bytes), 0);
        ::close(fd);
        setModified(file, clock->now() - std::chrono::hours(hoursAgo));
    }
    MailAccount account = makeAccount("pat@example.test");
    std::shared_ptr<StorageController> controller = std::make_shared<StorageController>();
};

TEST_F(StorageControllerTest, ANewLimitEvictsTheLeastRecentlyUsedToNinetyPercentAndKeepsDrafts) {
    for (std::uint32_t uid = 1; uid <= 6; ++uid) plantBody("INBOX", uid, 100 * kMiB, 10 - static_cast<int>(uid));
    plantBody("Drafts", 9, 100 * kMiB, 20);  // the oldest, but a draft
    controller->attach(*store);
    settle();
    // Opened lately: uid 1 counts as recent, so 2, 3 and 4 go (700 MiB down to 400, under 460.8).
    controller->recordOpen(message(1, "INBOX", account.id, {}, "One"));

    controller->setLimit(StorageLimit::mb512);
    EXPECT_TRUE(controller->isWorking());
    settle();
    EXPECT_FALSE(controller->isWorking());
    for (std::uint32_t uid : {1u, 5u, 6u}) EXPECT_TRUE(fs::exists(bodyFile("INBOX", uid))) << uid;
    for (std::uint32_t uid : {2u, 3u, 4u}) EXPECT_FALSE(fs::exists(bodyFile("INBOX", uid))) << uid;
    EXPECT_TRUE(fs::exists(bodyFile("Drafts", 9)));
    EXPECT_EQ(defaults->integer(StorageController::limitKey), StorageLimit(StorageLimit::mb512).rawValue());
    EXPECT_TRUE(defaults->number(StorageController::lastEvictionKey).has_value());
    // A new limit measures again once the run is done.
    ASSERT_TRUE(controller->usage().has_value());
    EXPECT_GE(controller->usage()->at(account.id).bodies, 400 * kMiB);
    EXPECT_LT(controller->usage()->at(account.id).bodies, 410 * kMiB);

    // The log is written once, after the delay, with the opened body that is still there.
    EXPECT_FALSE(fs::exists(support() / BodyAccessLog::fileName));
    advance(std::chrono::seconds(31));
    bool flushed = false;
    controller->flushLogSave([&] { flushed = true; });
    settle();
    ASSERT_TRUE(flushed);
    const auto saved = LocalJSONStore<BodyAccessLog>(support() / BodyAccessLog::fileName, context.get_executor()).load();
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->opened.size(), 1u);
    EXPECT_TRUE(saved->lastOpened(BodyKey{account.id, "INBOX", 1}).has_value());

    // The limit it has already changes nothing; an eviction asked within the hour doesn't run.
    plantBody("INBOX", 7, 200 * kMiB, 30);
    controller->setLimit(StorageLimit::mb512);
    controller->evictIfDue();
    settle();
    EXPECT_TRUE(fs::exists(bodyFile("INBOX", 7)));
    // An hour later it does.
    advance(std::chrono::seconds(3601));
    controller->evictIfDue();
    settle();
    EXPECT_FALSE(fs::exists(bodyFile("INBOX", 7)));
}

// A limit lowered again while the run for the last one still works is kept for when it ends:
// dropping it left the cache over the limit and the pane without its figures.
TEST_F(StorageControllerTest, ALimitSetWhileARunWorksRunsOnceThatOneEnds) {
    for (std::uint32_t uid = 1; uid <= 6; ++uid) plantBody("INBOX", uid, 100 * kMiB, 10 - static_cast<int>(uid));
    controller->attach(*store);
    settle();
    controller->setLimit(StorageLimit::gb1);  // 600 MiB is under it: nothing goes
    ASSERT_TRUE(controller->isWorking());
    controller->setLimit(StorageLimit::mb512);
    settle();
    EXPECT_FALSE(controller->isWorking());
    for (std::uint32_t uid : {1u, 2u}) EXPECT_FALSE(fs::exists(bodyFile("INBOX", uid))) << uid;
    for (std::uint32_t uid : {3u, 4u, 5u, 6u}) EXPECT_TRUE(fs::exists(bodyFile("INBOX", uid))) << uid;
    ASSERT_TRUE(controller->usage().has_value());
    EXPECT_EQ(controller->usage()->at(account.id).bodies, 400 * kMiB);
}

TEST_F(StorageControllerTest, WithoutALimitNothingGoesButEachAskIsStampedAndAClearTakesEveryBody) {
    plantBody("INBOX", 1, 600 * kMiB, 5);
    plantBody("Drafts", 2, 1 * kMiB, 5);
    controller->attach(*store);
    settle();
    controller->setLimit(StorageLimit::unlimited);
    settle();
    EXPECT_TRUE(fs::exists(bodyFile("INBOX", 1)));
    EXPECT_EQ(defaults->integer(StorageController::limitKey), 0);
    const auto stamped = defaults->number(StorageController::lastEvictionKey);
    ASSERT_TRUE(stamped.has_value());
    advance(std::chrono::seconds(10));
    controller->evict(false);
    EXPECT_GT(*defaults->number(StorageController::lastEvictionKey), *stamped);

    controller->clearCachedBodies(account.id);
    EXPECT_TRUE(controller->isWorking());
    settle();
    EXPECT_FALSE(controller->isWorking());
    EXPECT_FALSE(fs::exists(bodyFile("INBOX", 1)));
    EXPECT_FALSE(fs::exists(bodyFile("Drafts", 2)));
    ASSERT_TRUE(controller->usage().has_value());
    EXPECT_EQ(controller->usage()->at(account.id).bodies, 0);
}

}  // namespace
}  // namespace corvane::testing
