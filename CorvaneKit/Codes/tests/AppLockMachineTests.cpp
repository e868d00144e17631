/*
 * Checks when the app lock closes and opens, when its idle deadline falls, and how its settings
 * are stored as JSON. The machine gets its time as an argument, so the tests step through hours
 * without waiting and do not depend on the clock. Most transitions sit in one table of scenarios,
 * each a list of events with the expected return value and lock state.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "Codes/AppLockMachine.h"

namespace corvane {
namespace {

using std::chrono::seconds;
using Kind = AppLockMachine::Event::Kind;
using Timeout = AppLockSettings::IdleTimeout;

// A fixed origin for the virtual clock; step times are offsets from it.
const Date t0 = Date() + seconds(1'800'000'000);

// The lock is switched on with the shortest timeout used here, so scenarios that name no timeout
// have their idle deadline 60 seconds after the last counted activity.
AppLockSettings lockOn(Timeout idle = Timeout::oneMinute, bool onLaunch = true, bool onSleep = true) {
    AppLockSettings s;
    s.isEnabled = true;
    s.idleTimeout = idle;
    s.lockOnLaunch = onLaunch;
    s.lockOnSleep = onSleep;
    return s;
}

// The expected change is the return value of handle, kept apart from the state because an event
// can leave the app locked without changing anything, as a second screen lock does.
struct Step {
    AppLockMachine::Event event;
    int at;  // seconds after t0
    bool changed;
    bool lockedAfter;
};

// The steps run in order on one machine, so each starts from the state and last activity the
// earlier ones left.
struct Scenario {
    std::string name;
    AppLockSettings settings;
    std::vector<Step> steps;
};

// Every event in virtual time: the machine is driven only by the times passed in.
TEST(AppLockMachine, EventsLockAndUnlockAsTheSettingsSay) {
    AppLockSettings off;  // the lock switched off
    // Deadlines follow from the last event that restarted the idle count. Activity at 30 moves it
    // from 60 to 90. Activity at 100 while locked is ignored, and the unlock at 200 restarts the
    // count, giving 260. Switching the lock on at 100 also restarts it, giving 160, though the
    // machine was created at 0. Ticks one second before and exactly on the deadline pin the
    // boundary.
    const std::vector<Scenario> scenarios = {
        {"launch locks", lockOn(), {{Kind::launched, 0, true, true}}},
        {"launch without lockOnLaunch",
         lockOn(Timeout::oneMinute, false),
         {{Kind::launched, 0, false, false}}},
        {"launch with the lock off", off, {{Kind::launched, 0, false, false}}},
        {"sleep and screen lock",
         lockOn(),
         {{Kind::systemWillSleep, 5, true, true},
          {Kind::unlocked, 6, true, false},
          {Kind::screenLocked, 7, true, true},
          {Kind::screenLocked, 8, false, true}}},
        {"sleep without lockOnSleep",
         lockOn(Timeout::oneMinute, true, false),
         {{Kind::systemWillSleep, 5, false, false}, {Kind::screenLocked, 6, false, false}}},
        {"idle: the deadline itself counts",
         lockOn(),
         {{Kind::tick, 59, false, false}, {Kind::tick, 60, true, true}}},
        {"activity moves the deadline",
         lockOn(),
         {{Kind::activity, 30, false, false}, {Kind::tick, 60, false, false}, {Kind::tick, 90, true, true}}},
        {"activity while locked is not counted",
         lockOn(),
         {{Kind::lockNow, 10, true, true},
          {Kind::activity, 100, false, true},
          {Kind::unlocked, 200, true, false},
          {Kind::tick, 200, false, false},
          {Kind::tick, 259, false, false},
          {Kind::tick, 260, true, true}}},
        {"idle never", lockOn(Timeout::never), {{Kind::tick, 1'000'000, false, false}}},
        {"idle with the lock off", off, {{Kind::tick, 1'000'000, false, false}}},
        {"lock now",
         lockOn(),
         {{Kind::lockNow, 1, true, true},
          {Kind::lockNow, 2, false, true},
          {Kind::unlocked, 3, true, false},
          {Kind::unlocked, 4, false, false}}},
        {"lock now with the lock off", off, {{Kind::lockNow, 1, false, false}}},
        {"settings switch the lock on: nothing locks at once",
         off,
         {{AppLockMachine::Event::settingsChanged(lockOn()), 100, false, false},
          {Kind::tick, 159, false, false},
          {Kind::tick, 160, true, true}}},
        // New settings never open a locked app: switching the lock off while locked waits for
        // the unlock, so nothing that can write the settings opens the app unauthenticated.
        {"settings switch the lock off while locked",
         lockOn(),
         {{Kind::launched, 0, true, true},
          {AppLockMachine::Event::settingsChanged(off), 10, false, true},
          {Kind::tick, 10'000, false, true},
          {Kind::unlocked, 10'001, true, false},
          {Kind::lockNow, 10'002, false, false},
          {Kind::systemWillSleep, 10'003, false, false}}},
    };
    for (const auto& scenario : scenarios) {
        // A new machine for each scenario keeps state from leaking between them; its idle count
        // starts at t0.
        AppLockMachine machine(scenario.settings, t0);
        for (std::size_t i = 0; i < scenario.steps.size(); ++i) {
            const Step& step = scenario.steps[i];
            // The assertions are shared by the whole table, so the trace is what tells which
            // scenario and step failed.
            SCOPED_TRACE(scenario.name + ", step " + std::to_string(i));
            // The event has to be handled before the state is read, as the next line expects the
            // result of this step.
            EXPECT_EQ(machine.handle(step.event, t0 + seconds(step.at)), step.changed);
            EXPECT_EQ(machine.isLocked, step.lockedAfter);
        }
    }
}

// A deadline exists only while the machine is unlocked, the lock is enabled and a timeout is set.
// With five minutes it moves from 300 to 340 after activity at 40, disappears on locking, and
// returns at 350 after the unlock at 50, which counts as activity.
TEST(AppLockMachine, NextIdleDeadlineOnlyWhileItCanFire) {
    AppLockMachine machine(lockOn(Timeout::fiveMinutes), t0);
    EXPECT_EQ(machine.nextIdleDeadline(), t0 + seconds(300));
    machine.handle(Kind::activity, t0 + seconds(40));
    EXPECT_EQ(machine.nextIdleDeadline(), t0 + seconds(340));
    machine.handle(Kind::lockNow, t0 + seconds(41));
    EXPECT_EQ(machine.nextIdleDeadline(), std::nullopt);
    machine.handle(Kind::unlocked, t0 + seconds(50));
    EXPECT_EQ(machine.nextIdleDeadline(), t0 + seconds(350));
    EXPECT_EQ(machine.lastActivity, t0 + seconds(50));

    EXPECT_EQ(AppLockMachine(lockOn(Timeout::never), t0).nextIdleDeadline(), std::nullopt);
    // Default settings have the lock disabled, so their timeout of 15 minutes yields no deadline.
    EXPECT_EQ(AppLockMachine(AppLockSettings{}, t0).nextIdleDeadline(), std::nullopt);

    // Two such events are equal only if the settings they carry are, not merely because their kind
    // is the same.
    EXPECT_EQ(AppLockMachine::Event::settingsChanged(lockOn()),
              AppLockMachine::Event::settingsChanged(lockOn()));
    EXPECT_NE(AppLockMachine::Event::settingsChanged(lockOn()),
              AppLockMachine::Event::settingsChanged(lockOn(Timeout::oneHour)));
}

TEST(AppLockSettings, JsonKeepsDefaultsForMissingKeysAndRefusesBadValues) {
    // Pins the key order and the timeout's form as a number of seconds, 900 being the default of
    // 15 minutes.
    EXPECT_EQ(AppLockSettings().encoded(),
              R"({"isEnabled":false,"lockOnLaunch":true,"lockOnSleep":true,"idleTimeout":900,)"
              R"("privateNotifications":false,"hideFromScreenCaptureWhenLocked":true})");
    // Each of the six values differs from its default, so a field lost in either direction would
    // come back as the default and fail the comparison.
    const AppLockSettings changed{true, false, false, Timeout::oneHour, true, false};
    EXPECT_EQ(AppLockSettings::decode(changed.encoded()), changed);

    // A missing key, a null and an unknown key are tolerated, and defaults fill the gaps. A value
    // of the wrong type or a timeout outside the fixed choices refuses the whole object: a valid
    // "isEnabled" is not kept when "lockOnSleep" is 1.
    const struct {
        const char* json;
        std::optional<AppLockSettings> expected;
    } cases[] = {
        {"{}", AppLockSettings{}},
        {R"({"isEnabled":true})", AppLockSettings{true, true, true, Timeout::fifteenMinutes, false, true}},
        {R"({"isEnabled":null,"idleTimeout":null,"future":1})", AppLockSettings{}},
        {R"({"idleTimeout":60})", AppLockSettings{false, true, true, Timeout::oneMinute, false, true}},
        {R"({"idleTimeout":0})", AppLockSettings{false, true, true, Timeout::never, false, true}},
        {R"({"idleTimeout":120})", std::nullopt},
        {R"({"idleTimeout":"900"})", std::nullopt},
        {R"({"isEnabled":true,"lockOnSleep":1})", std::nullopt},
        {"[]", std::nullopt},
        {"{", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(AppLockSettings::decode(c.json), c.expected) << c.json;

    std::string titles;
    // Joining the titles checks their wording, order and number in a single comparison.
    for (const Timeout timeout : Timeout::allCases()) titles += std::string(timeout.title()) + "|";
    EXPECT_EQ(titles, "Never|After 1 minute|After 5 minutes|After 15 minutes|After 1 hour|");
    EXPECT_EQ(Timeout(Timeout::oneHour).seconds(), 3600);
    // Never is stored as 0 but has no length in seconds, so callers cannot take it for a timeout
    // that has already run out.
    EXPECT_EQ(Timeout(Timeout::never).seconds(), std::nullopt);
    EXPECT_FALSE(Timeout::fromRawValue(120));
}

}  // namespace
}  // namespace corvane
