/*
 * Checks how typed keys turn into actions, either alone or as a chord of two keys within a time
 * limit, and when key events are let through at all. A resolver remembers a pending first key
 * between calls, so the outcome of a key depends on what came before it. The tests therefore run
 * as scripts of steps with explicit times instead of waiting on a real clock.
 */
#include "Surfaces/KeyResolver.h"

#include <gtest/gtest.h>

#include "Surfaces/KeyEventGate.h"
#include "Surfaces/KeymapPreset.h"

namespace corvane {
namespace {

using namespace std::chrono_literals;
using Result = KeyResolver::Result;

// The time counts from the start of the script, not from the step before, and pendingAfter is what
// isAwaitingSecondKey must say once the key has been handled.
struct Step {
    std::string_view key;
    std::chrono::milliseconds at;
    Result expected;
    bool pendingAfter;
};

// An uptime in nanoseconds that is no round number of seconds.
void run(KeyResolver& resolver, std::initializer_list<Step> steps) {
    const KeyResolver::TimePoint start{std::chrono::nanoseconds(123'456'789'012'345)};
    for (const Step& step : steps) {
        EXPECT_EQ(resolver.resolve(step.key, start + step.at), step.expected)
            << step.key << " at " << step.at.count();
        EXPECT_EQ(resolver.isAwaitingSecondKey(), step.pendingAfter) << step.key;
    }
}

TEST(KeyResolver, ChordsWithTheAppsOwnPreset) {
    const Keymap keymap = *KeymapPreset(KeymapPreset::corvane).keymap();
    const auto perform = Result::perform;
    const Result waiting = Result::awaitingSecondKey(), unhandled = Result::unhandled();
    // The arrays behind the step lists live as long as scripts only because Script is a plain
    // aggregate filled with braces. With a constructor taking the list, they would be gone before
    // the loop below.
    struct Script {
        const char* name;
        std::initializer_list<Step> steps;
    };
    // The limit of 1.0 second is inclusive: "i" at 1000ms completes the chord, at 1500ms it stands
    // alone and is unbound. A second key that forms no chord is tried by itself, so "g" then "e"
    // archives.
    const Script scripts[] = {
        {"chord in time",
         {{"g", 0ms, waiting, true}, {"i", 500ms, perform(ShortcutAction::goToInbox), false}}},
        {"chord at the timeout",
         {{"g", 0ms, waiting, true}, {"i", 1000ms, perform(ShortcutAction::goToInbox), false}}},
        {"chord too late", {{"g", 0ms, waiting, true}, {"i", 1500ms, unhandled, false}}},
        {"unbound chord acts alone",
         {{"g", 0ms, waiting, true}, {"e", 200ms, perform(ShortcutAction::archive), false}}},
        {"second g starts anew",
         {{"g", 0ms, waiting, true},
          {"g", 200ms, waiting, true},
          {"d", 400ms, perform(ShortcutAction::goToDrafts), false}}},
        {"two characters drop the chord", {{"g", 0ms, waiting, true}, {"gi", 100ms, unhandled, false}}},
        {"no characters drop the chord", {{"g", 0ms, waiting, true}, {"", 100ms, unhandled, false}}},
        {"shifted key", {{"R", 0ms, perform(ShortcutAction::replyAll), false}}},
        {"unbound key", {{"x", 0ms, unhandled, false}}},
    };
    for (const Script& script : scripts) {
        SCOPED_TRACE(script.name);
        KeyResolver resolver(keymap, 1.0);
        run(resolver, script.steps);
    }

    KeyResolver resolver(keymap, 1.0);
    run(resolver, {{"g", 0ms, waiting, true}});
    // Without the reset, "i" at 100ms would complete the chord and go to the inbox.
    resolver.reset();
    run(resolver, {{"i", 100ms, unhandled, false}});
}

TEST(KeyResolver, NothingResolvesWithoutSingleKeys) {
    KeyResolver resolver(*KeymapPreset(KeymapPreset::appleMail).keymap(), 1.0);
    const Result unhandled = Result::unhandled();
    run(resolver, {{"g", 0ms, unhandled, false},
                   {"i", 100ms, unhandled, false},
                   {"e", 200ms, unhandled, false},
                   {"?", 300ms, unhandled, false}});
}

TEST(KeyEventGate, AdmitsOnlyWhenNoFlagIsSet) {
    // Counts through all 32 combinations of the five flags, one bit for each argument; 5, for
    // example, sets the first and the third.
    for (unsigned flags = 0; flags < 32; ++flags) {
        const auto bit = [&](unsigned i) { return (flags >> i & 1u) != 0; };
        EXPECT_EQ(KeyEventGate::allows(bit(0), bit(1), bit(2), bit(3), bit(4)), flags == 0) << flags;
    }
}

}  // namespace
}  // namespace corvane
