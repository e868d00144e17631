#include "Shell/core/OwnerLockStartup.h"

#include <gtest/gtest.h>

#include <asio/io_context.hpp>

#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>

#include "Accounts/LocalJSONStore.h"
#include "Accounts/OwnerLock.h"
#include "Support/Uuid.h"
#include "Triage/Outbox.h"
#include "Triage/OutboxStore.h"

namespace corvane {
namespace {

struct LockFolder {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / ("owner-lock-" + Uuid::random().string());
    std::filesystem::path file = folder / "Outbox" / "owner.lock";
    ~LockFolder() { std::filesystem::remove_all(folder); }
};

constexpr OwnerLockStartup quick{0.05, 0.01, 30, 0.01};

// The outbox beside the lock, as a helper killed in the middle of a send leaves it: one item
// still "sending", one waiting for later.
struct CutShortOutbox {
    explicit CutShortOutbox(const std::filesystem::path& lockFile)
        : folder(lockFile.parent_path()), store(lockFile.parent_path() / "outbox.json", context.get_executor()) {
        cutShort.id = Uuid::random();
        cutShort.status = OutboxItem::Sending{};
        cutShort.attempts = 1;
        later.id = Uuid::random();
        later.sendAt = cutShort.sendAt + std::chrono::hours(1);
        EXPECT_TRUE(store.save(Outbox{{cutShort, later}}));
    }
    // The outbox as the app's taking the lock must leave it.
    Outbox handedToTheUser() const {
        Outbox expected{{cutShort, later}};
        expected.items[0].status = OutboxItem::Failed{std::string(Outbox::kInterruptedReason)};
        return expected;
    }
    // As either process reads it: the file with its change log.
    std::optional<Outbox> read() const {
        const OwnerLock unheld(folder / "owner.lock");
        return OutboxStore(folder / "outbox.json", unheld, context.get_executor()).loadChecked().value();
    }

    std::filesystem::path folder;
    mutable asio::io_context context;
    LocalJSONStore<Outbox> store;
    OutboxItem cutShort, later;
};

// Taking the lock, the app is the only one who may send: what is still "sending" was cut short.
TEST(OwnerLockStartup, TakesAFreeLockAtOnceAndFailsTheSendsCutShort) {
    LockFolder temp;
    const CutShortOutbox outbox(temp.file);
    OwnerLock lock(temp.file);
    EXPECT_EQ(quick.take(lock), OwnerLockStartup::Outcome::acquired);
    EXPECT_TRUE(lock.isHeld());
    EXPECT_EQ(outbox.read(), outbox.handedToTheUser());
}

TEST(OwnerLockStartup, WaitsInTheBackgroundWhileTheHelperHoldsItAndTakesItWhenReleased) {
    LockFolder temp;
    const CutShortOutbox outbox(temp.file);
    auto helper = std::make_unique<OwnerLock>(temp.file);
    ASSERT_TRUE(helper->tryLock());
    static OwnerLock* app = nullptr;  // outlives the detached wait, as the app's lock does
    app = new OwnerLock(temp.file);
    EXPECT_EQ(quick.take(*app), OwnerLockStartup::Outcome::waitingInBackground);
    EXPECT_FALSE(app->isHeld());
    // The helper holding the lock may be sending the item right now: it stays "sending".
    EXPECT_TRUE(outbox.read()->items.at(0).isSending());
    helper.reset();
    for (int i = 0; i < 2000 && outbox.read() != outbox.handedToTheUser(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(app->isHeld());
    EXPECT_EQ(outbox.read(), outbox.handedToTheUser());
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
