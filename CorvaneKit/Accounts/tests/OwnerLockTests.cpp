#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include "Accounts/HelperIdentity.h"
#include "Accounts/OwnerLock.h"
#include "Platform/Logger.h"
#include "Support/tests/AsUnprivilegedUser.h"
#include "Support/tests/ScratchFolder.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

// A child process that takes the lock on `url`, reports whether it got it through a pipe, and
// then waits for a byte from the parent before it lets go (by unlock() or by just exiting).
class LockingChild {
public:
    LockingChild(const fs::path& url, bool unlockBeforeExit) {
        int toParent[2];
        int toChild[2];
        if (::pipe(toParent) != 0 || ::pipe(toChild) != 0) ADD_FAILURE() << "pipe";
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(toParent[0]);
            ::close(toChild[1]);
            OwnerLock lock(url);
            const char got = lock.tryLock() ? 'y' : 'n';
            (void)::write(toParent[1], &got, 1);
            char go = 0;
            (void)::read(toChild[0], &go, 1);
            if (unlockBeforeExit) {
                lock.unlock();
                const char released = 'r';
                (void)::write(toParent[1], &released, 1);
                (void)::read(toChild[0], &go, 1);
            }
            ::_exit(0);  // no destructors: only the process's end releases a lock still held
        }
        ::close(toParent[1]);
        ::close(toChild[0]);
        fromChild_ = toParent[0];
        toChild_ = toChild[1];
    }
    ~LockingChild() {
        ::close(toChild_);  // unblocks a child still waiting
        ::close(fromChild_);
        if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
    }

    char next() {
        char c = 0;
        return ::read(fromChild_, &c, 1) == 1 ? c : '?';
    }
    void proceed() {
        const char go = 'g';
        (void)::write(toChild_, &go, 1);
    }
    void waitForExit() {
        proceed();
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int fromChild_ = -1;
    int toChild_ = -1;
};

class OwnerLockTest : public ::testing::Test {
protected:
    testing::ScratchFolder folder_;
    fs::path url_ = folder_ / "Support" / "Outbox" / "owner.lock";
};

TEST_F(OwnerLockTest, IsExclusiveBetweenObjectsAndReentrantWithinOne) {
    OwnerLock first(url_);
    OwnerLock second(url_);
    EXPECT_FALSE(first.isHeld());
    first.unlock();  // never held: nothing happens
    EXPECT_FALSE(fs::exists(url_));

    EXPECT_TRUE(first.tryLock());
    EXPECT_EQ(testing::modeOf(url_.parent_path()), 0700u);
    EXPECT_EQ(testing::modeOf(url_), 0600u);
    EXPECT_TRUE(first.tryLock());  // already held: no second descriptor
    EXPECT_TRUE(first.isHeld());
    EXPECT_FALSE(second.tryLock());
    EXPECT_FALSE(second.lock(0, 0.1));  // a zero timeout still makes one attempt
    EXPECT_FALSE(second.isHeld());

    first.unlock();  // one unlock gives it up, however often it was taken
    EXPECT_FALSE(first.isHeld());
    EXPECT_TRUE(second.tryLock());
    second.unlock();
    EXPECT_TRUE(first.tryLock());  // the file is opened again after a release

    EXPECT_TRUE(fs::exists(url_));
    EXPECT_EQ(fs::file_size(url_), 0u);
    EXPECT_EQ(testing::modeOf(url_), 0600u);
    {
        OwnerLock scoped(url_);
        first.unlock();
        EXPECT_TRUE(scoped.tryLock());
    }  // destruction releases
    EXPECT_TRUE(second.tryLock());
}

TEST_F(OwnerLockTest, ExcludesAnotherProcessUntilItUnlocksOrEnds) {
    for (const bool unlockBeforeExit : {true, false}) {
        SCOPED_TRACE(unlockBeforeExit ? "unlock" : "exit");
        OwnerLock mine(url_);
        LockingChild child(url_, unlockBeforeExit);
        ASSERT_EQ(child.next(), 'y');
        EXPECT_FALSE(mine.tryLock());

        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(mine.lock(0.15, 0.05));
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(150));

        if (unlockBeforeExit) {
            child.proceed();
            ASSERT_EQ(child.next(), 'r');
            EXPECT_TRUE(mine.tryLock());  // the child still runs, but gave the lock back
            mine.unlock();
            child.waitForExit();
        } else {
            child.waitForExit();  // ended without unlocking
            EXPECT_TRUE(mine.tryLock());
            mine.unlock();
        }
    }

    // The other way round: a child cannot take what this process holds.
    OwnerLock mine(url_);
    ASSERT_TRUE(mine.lock(1, 0.1));
    LockingChild child(url_, false);
    EXPECT_EQ(child.next(), 'n');
}

TEST_F(OwnerLockTest, WaitsUntilTheHolderLetsGo) {
    LockingChild child(url_, false);
    ASSERT_EQ(child.next(), 'y');
    OwnerLock waiter(url_);
    child.proceed();  // the child ends (and so lets go) while the waiter polls
    EXPECT_TRUE(waiter.lock(30, 0.01));
    EXPECT_TRUE(waiter.isHeld());
}

TEST_F(OwnerLockTest, FailsQuietlyWhenTheFolderCannotBeMade) {
    testing::writeText(folder_ / "file", "");
    OwnerLock lock(folder_ / "file" / "Outbox" / "owner.lock");
    EXPECT_FALSE(lock.tryLock());
    EXPECT_FALSE(lock.lock(0, 0));
    EXPECT_FALSE(lock.isHeld());
}

// flock needs no write access: a lock file left read-only, or left behind by another user (a run
// under sudo) but readable, still gives the lock, and still excludes. The attempts run as nobody
// when the test is root, since root opens any file for writing.
TEST_F(OwnerLockTest, TakesTheLockThroughAFileItCannotWrite) {
    struct Case {
        const char* name;
        mode_t mode;
        bool ownedByRoot;
    };
    const Case cases[] = {{"read-only", 0400, false}, {"another user's", 0644, true}};
    const auto attemptAsNobody = [&] {
        return testing::asUnprivilegedUser([&] {
            OwnerLock lock(url_);
            return std::string(lock.tryLock() ? "held" : "refused");
        });
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            OwnerLock creator(url_);
            ASSERT_TRUE(creator.tryLock());
        }
        testing::handToUnprivilegedUser(folder_.path());
        if (c.ownedByRoot && testing::runningAsRoot()) {
            ASSERT_EQ(::lchown(url_.c_str(), 0, 0), 0);
        }
        ASSERT_EQ(::chmod(url_.c_str(), c.mode), 0);

        EXPECT_EQ(attemptAsNobody(), "held");
        OwnerLock mine(url_);
        ASSERT_TRUE(mine.tryLock());
        EXPECT_EQ(attemptAsNobody(), "refused");
        mine.unlock();
        fs::remove(url_);
    }
}

// A lock file that cannot be opened at all would make every attempt fail without a word: the
// first failure is logged, the ones after it are not.
TEST_F(OwnerLockTest, LogsOnceWhenTheFileCannotBeOpened) {
    {
        OwnerLock creator(url_);
        ASSERT_TRUE(creator.tryLock());
    }
    testing::handToUnprivilegedUser(folder_.path());
    if (testing::runningAsRoot()) {
        ASSERT_EQ(::lchown(url_.c_str(), 0, 0), 0);
    }
    ASSERT_EQ(::chmod(url_.c_str(), 0), 0);

    const auto found = testing::asUnprivilegedUser([&] {
        Logger::Capture capture;
        OwnerLock lock(url_);
        std::string out = lock.tryLock() ? "held" : "refused";
        out += lock.lock(0, 0) ? " held" : " refused";
        for (const Logger::Capture::Line& line : capture.lines()) out += " | " + line.message;
        return out;
    });
    EXPECT_EQ(found, "refused refused | couldn't open owner.lock to take the outbox: Permission denied");
}

TEST(OwnerLockPaths, AgreeBetweenAppAndHelper) {
    EXPECT_EQ(OwnerLock::defaultURL().filename(), "owner.lock");
    EXPECT_EQ(OwnerLock::defaultURL().parent_path().filename(), "Outbox");
    EXPECT_EQ(HelperIdentity::helperBundleID, "app.tandrel.corvane.helper");
    EXPECT_EQ(HelperIdentity::appSuiteName, "app.tandrel.corvane");
    EXPECT_EQ(HelperIdentity::enabledKey, "backgroundHelperEnabled");
    EXPECT_EQ(HelperIdentity::didChangeNotification, "app.tandrel.corvane.helper.didChange");
}

}  // namespace
}  // namespace corvane
