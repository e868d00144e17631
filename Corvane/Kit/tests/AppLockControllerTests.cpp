/*
 * Drives AppLockController through its public calls, with a scripted authenticator, a hand-moved
 * clock and a recorded idle timer, so no test waits for real time or asks a real login. Most tests
 * store settings first, then build a controller, which reads them at construction, and call
 * install() when launch locking or the idle timer matters. A password passed to unlock() or
 * authorizeUpdate() changes nothing until the test calls answer() on the authenticator. Results
 * are read back from the controller and, where persistence matters, from the stored settings too.
 */
#include <chrono>
#include <deque>
#include <optional>

#include <gtest/gtest.h>

#include "Kit/core/AppLockController.h"
#include "Kit/core/UserAuthenticator.h"
#include "Platform/DefaultsDomain.h"
#include "TempDefaults.h"

namespace corvane {
namespace {

using namespace std::chrono_literals;
using Kind = AppLockMachine::Event::Kind;

// A stand-in for PAM: a user whose password is `password` (an empty one when Debian's nullok
// would let an empty password in); answers wait until the test releases them.
class ScriptedAuthenticator final : public UserAuthenticator {
public:
    std::string password = "hunter2";
    bool available = true;
    // Every password handed over, in order and never removed, so a test can tell that nothing was
    // asked at all or look at the latest ask.
    std::deque<std::string> asked;
    std::deque<std::function<void(Result)>> waiting;

    bool canAuthenticate() const override { return available; }
    // The result is settled here against the password of this moment; a later change to `password`
    // doesn't alter an answer already queued.
    void authenticate(std::string typed, std::function<void(Result)> done) override {
        asked.push_back(typed);
        waiting.push_back([done = std::move(done)](Result r) { done(r); });
        pendingResults.push_back(typed == password ? Result{Outcome::success, {}}
                                                   : Result{Outcome::failed, "Authentication failure."});
    }
    // Releases the oldest ask. One must be waiting, since front() on an empty deque is undefined.
    // Both queues are popped before the callback runs, so a callback that authenticates again
    // finds them in step.
    void answer() {
        auto done = std::move(waiting.front());
        auto result = pendingResults.front();
        waiting.pop_front();
        pendingResults.pop_front();
        done(result);
    }

private:
    // Runs parallel to `waiting`: the entry at each position is the result for the callback at the
    // same position.
    std::deque<Result> pendingResults;
};

struct AppLockControllerTest : ::testing::Test {
    // Declared before `defaults`, which is built from its file; members are constructed in
    // declaration order.
    test::TempDefaults folder;
    DefaultsDomain defaults{folder.file};
    ScriptedAuthenticator authenticator;
    Date now = Date{} + 1'000'000s;
    // The last delay the controller asked for. It is empty before any arming, after the controller
    // cancels the timer and once the timer has fired.
    std::optional<std::chrono::milliseconds> armed;
    std::optional<Date> deadline;

    // The ports' lambdas capture this fixture, so a controller mustn't outlive the test body.
    // Controllers made in the same test share the clock and the one recorded timer, where the
    // latest arming wins.
    std::unique_ptr<AppLockController> make() {
        return std::make_unique<AppLockController>(AppLockController::Ports{
            .defaults = defaults,
            .authenticator = authenticator,
            .now = [this] { return now; },
            .armIdleTimer =
                [this](std::optional<std::chrono::milliseconds> delay) {
                    armed = delay;
                    deadline = delay ? std::optional(now + *delay) : std::nullopt;
                },
        });
    }
    // Time passes; the idle timer fires when it falls due.
    void pass(std::chrono::seconds by, AppLockController& lock) {
        // The clock jumps in one step and the timer fires at most once per call, even if the
        // controller re-arms it during that call.
        now += by;
        if (deadline && *deadline <= now) {
            // Cleared before the call, because idleTimerFired() may arm the timer again; clearing
            // afterwards would wipe out the new deadline.
            armed.reset();
            deadline.reset();
            lock.idleTimerFired();
        }
    }
    // Only writes to the defaults, so it has to run before make(): a controller built earlier
    // isn't told of it.
    void storeEnabled(AppLockSettings::IdleTimeout timeout = AppLockSettings::IdleTimeout::oneMinute) {
        AppLockSettings s;
        s.isEnabled = true;
        s.idleTimeout = timeout;
        const auto json = s.encoded();
        std::vector<std::byte> data;
        for (char c : json) data.push_back(static_cast<std::byte>(c));
        ASSERT_TRUE(defaults.set(AppLockSettings::defaultsKey, data));
    }
};

TEST_F(AppLockControllerTest, StartsLockedFromTheStoredSettingsAndNeverBeforeInstall) {
    storeEnabled();
    auto lock = make();
    EXPECT_FALSE(lock->isLocked());
    lock->send(Kind::lockNow);
    EXPECT_TRUE(lock->isLocked());  // the machine obeys; install only starts launch and the timer

    auto fresh = make();
    fresh->install();
    EXPECT_TRUE(fresh->isLocked());
    fresh->install();  // once
    EXPECT_TRUE(fresh->isLocked());

    // Nothing stored: off, and nothing closes it.
    ASSERT_TRUE(defaults.remove(AppLockSettings::defaultsKey));
    auto off = make();
    off->install();
    off->send(Kind::systemWillSleep);
    off->send(Kind::lockNow);
    EXPECT_FALSE(off->isLocked());
    EXPECT_EQ(off->settings(), AppLockSettings{});
}

TEST_F(AppLockControllerTest, IdleLockFallsDueAfterTheTimeoutAndActivityMovesIt) {
    storeEnabled(AppLockSettings::IdleTimeout::oneMinute);
    auto lock = make();
    auto s = lock->settings();
    s.lockOnLaunch = false;
    ASSERT_EQ(lock->updateSettings(s), AppLockController::Update::needsPassword);  // weakening asks
    // The change takes effect only through this call and its answer; without it install() would
    // lock at once and the idle timing below couldn't be observed.
    lock->authorizeUpdate(s, "hunter2");
    authenticator.answer();
    ASSERT_FALSE(lock->settings().lockOnLaunch);
    lock->install();
    ASSERT_FALSE(lock->isLocked());
    ASSERT_EQ(armed, 60s);

    pass(40s, *lock);
    lock->recordActivity();  // a key press 40 s in
    // At 60 s the timer fires, but the last activity was at 40 s, so only 20 s of the minute are
    // used up and 40 s are armed again. The lock then falls due at 100 s.
    pass(20s, *lock);        // the old deadline: the timer re-arms for the new one
    EXPECT_FALSE(lock->isLocked());
    EXPECT_EQ(armed, 40s);
    pass(40s, *lock);
    EXPECT_TRUE(lock->isLocked());
    EXPECT_EQ(armed, std::nullopt);

    lock->recordActivity();  // activity while locked doesn't count
    lock->unlock("hunter2");
    authenticator.answer();
    EXPECT_FALSE(lock->isLocked());
    EXPECT_EQ(armed, 60s);  // the minute starts again after an unlock
}

TEST_F(AppLockControllerTest, UnlockNeedsTheRightPasswordAndNeverSendsAnEmptyOne) {
    storeEnabled();
    auto lock = make();
    lock->install();
    ASSERT_TRUE(lock->isLocked());

    lock->unlock("");
    EXPECT_TRUE(authenticator.asked.empty());
    EXPECT_EQ(lock->lastError(), "Not unlocked.");

    std::optional<bool> opened;
    lock->unlock("wrong", [&](bool ok) { opened = ok; });
    EXPECT_TRUE(lock->isAuthenticating());
    std::optional<bool> second;
    // The refusal arrives at once through the callback, without reaching the authenticator, so the
    // single answer() below belongs to the first attempt.
    lock->unlock("hunter2", [&](bool ok) { second = ok; });  // no second prompt while one is open
    EXPECT_EQ(second, false);
    EXPECT_EQ(authenticator.asked.size(), 1u);
    authenticator.answer();
    EXPECT_EQ(opened, false);
    EXPECT_TRUE(lock->isLocked());
    EXPECT_EQ(lock->lastError(), "Authentication failure.");

    lock->unlock("hunter2", [&](bool ok) { opened = ok; });
    authenticator.answer();
    EXPECT_EQ(opened, true);
    EXPECT_FALSE(lock->isLocked());
    EXPECT_EQ(lock->lastError(), std::nullopt);
}

TEST_F(AppLockControllerTest, WeakeningAnEnabledLockAsksStrengtheningDoesNot) {
    struct Case {
        const char* name;
        void (*change)(AppLockSettings&);
        bool asks;
    };
    using T = AppLockSettings::IdleTimeout;
    const Case cases[] = {
        {"off", [](AppLockSettings& s) { s.isEnabled = false; }, true},
        {"launch off", [](AppLockSettings& s) { s.lockOnLaunch = false; }, true},
        {"sleep off", [](AppLockSettings& s) { s.lockOnSleep = false; }, true},
        {"hide off", [](AppLockSettings& s) { s.hideFromScreenCaptureWhenLocked = false; }, true},
        {"15 min to 1 hour", [](AppLockSettings& s) { s.idleTimeout = T::oneHour; }, true},
        {"15 min to never", [](AppLockSettings& s) { s.idleTimeout = T::never; }, true},
        {"15 min to 5 min", [](AppLockSettings& s) { s.idleTimeout = T::fiveMinutes; }, false},
        {"private notifications", [](AppLockSettings& s) { s.privateNotifications = true; }, false},
    };
    for (const auto& c : cases) {
        // Stored afresh for each case, since a change that doesn't ask is applied and would
        // otherwise become the next case's starting point.
        storeEnabled(T::fifteenMinutes);
        auto lock = make();
        auto s = lock->settings();
        c.change(s);
        EXPECT_EQ(lock->updateSettings(s) == AppLockController::Update::needsPassword, c.asks) << c.name;
        // A change that asks leaves the settings as they were; one that doesn't is in force as
        // soon as updateSettings() returns.
        EXPECT_EQ(lock->settings() == s, !c.asks) << c.name;
    }
    // never to 1 hour shortens; with the lock off nothing asks.
    AppLockSettings from;
    from.idleTimeout = T::never;
    AppLockSettings to = from;
    to.idleTimeout = T::oneHour;
    EXPECT_FALSE(AppLockController::weakens(from, to));
}

TEST_F(AppLockControllerTest, RefusedPasswordLeavesTheLockOnAndCancelShowsNoError) {
    storeEnabled();
    auto lock = make();
    auto off = lock->settings();
    off.isEnabled = false;
    ASSERT_EQ(lock->updateSettings(off), AppLockController::Update::needsPassword);
    std::optional<bool> applied;
    lock->authorizeUpdate(off, "nope", [&](bool ok) { applied = ok; });
    authenticator.answer();
    EXPECT_EQ(applied, false);
    EXPECT_TRUE(lock->settings().isEnabled);
    // Checks the stored copy as well: a refused change must not come back at the next start.
    EXPECT_TRUE(AppLockController::storedSettings(defaults).isEnabled);
    lock->cancelAuthentication();
    EXPECT_EQ(lock->lastError(), std::nullopt);

    // Turning it off while closed opens it.
    lock->send(Kind::lockNow);
    ASSERT_TRUE(lock->isLocked());
    // authorizeUpdate() needs no updateSettings() just before it, and works while locked.
    lock->authorizeUpdate(off, "hunter2");
    authenticator.answer();
    EXPECT_FALSE(lock->isLocked());
    EXPECT_FALSE(AppLockController::storedSettings(defaults).isEnabled);
}

TEST_F(AppLockControllerTest, TurningTheLockOnIsRefusedWhenAnEmptyPasswordWouldOpenIt) {
    struct Case {
        const char* name;
        std::string userPassword;
        bool available;
        bool enabled;
    };
    const Case cases[] = {
        {"a login password", "hunter2", true, true},
        {"no password (nullok)", "", true, false},
        {"no way to authenticate", "hunter2", false, false},
    };
    for (const auto& c : cases) {
        // The first case leaves the lock enabled in the store. Removing a key that isn't there, as
        // in the first round, must succeed too.
        ASSERT_TRUE(defaults.remove(AppLockSettings::defaultsKey));
        authenticator.password = c.userPassword;
        authenticator.available = c.available;
        auto lock = make();
        auto on = lock->settings();
        on.isEnabled = true;
        const auto update = lock->updateSettings(on);
        if (update == AppLockController::Update::checking) {
            // Turning the lock on tries an empty password. With "hunter2" that try fails and the
            // lock goes on; with an empty user password it succeeds and the change is refused.
            EXPECT_EQ(authenticator.asked.back(), "") << c.name;
            authenticator.answer();
        }
        EXPECT_EQ(lock->settings().isEnabled, c.enabled) << c.name;
        EXPECT_EQ(AppLockController::storedSettings(defaults).isEnabled, c.enabled) << c.name;
        EXPECT_FALSE(lock->isLocked()) << c.name;  // turning it on never closes it
        if (!c.enabled) {
            EXPECT_EQ(lock->lastError(), "Set a login password for this computer first, so Corvane can be unlocked.")
                << c.name;
        }
    }
}

TEST_F(AppLockControllerTest, SleepAndScreenLockCloseOnlyWithLockOnSleep) {
    storeEnabled();
    auto lock = make();
    lock->install();
    // Launch has locked it already, so it must be opened before the screen-lock event can show an
    // effect of its own.
    lock->unlock("hunter2");
    authenticator.answer();
    lock->send(Kind::screenLocked);
    EXPECT_TRUE(lock->isLocked());
    lock->unlock("hunter2");
    authenticator.answer();

    auto s = lock->settings();
    s.lockOnSleep = false;
    lock->updateSettings(s);
    lock->authorizeUpdate(s, "hunter2");
    authenticator.answer();
    lock->send(Kind::systemWillSleep);
    lock->send(Kind::screenLocked);
    // The lock is still enabled here, so staying open is down to lockOnSleep alone.
    EXPECT_FALSE(lock->isLocked());
}

}  // namespace
}  // namespace corvane
