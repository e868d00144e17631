/*
 * Pins the date arithmetic of the reload throttle by handing it fixed or stepped times, so no test
 * waits on a real clock. fireDate answers when the next reload may run, and markFired records that
 * one did, which pushes the following answer a full interval on.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <vector>

#include "Surfaces/ReloadThrottle.h"

namespace corvane {
namespace {

using namespace std::chrono_literals;

const Date kNow = Date(std::chrono::seconds(1741079107));

TEST(ReloadThrottle, FiresAtOnceThenAtMostOncePerInterval) {
    struct Case {
        std::optional<Date> lastFire;
        Date expected;
    };
    // With an interval of 30, a fire 10 s ago gives kNow - 10 + 30 = kNow + 20. A fire 45 s ago
    // would give a date in the past, so the answer is held at kNow.
    const std::vector<Case> cases = {
        {std::nullopt, kNow},
        {kNow - 10s, kNow + 20s},
        {kNow - 30s, kNow},
        {kNow - 45s, kNow},
        {kNow + 5s, kNow + 35s},  // the clock went back
    };
    for (const auto& c : cases) {
        ReloadThrottle throttle(30);
        throttle.lastFire = c.lastFire;
        EXPECT_EQ(throttle.fireDate(kNow), c.expected);
    }
}

TEST(ReloadThrottle, PacesABurstOfChangesInVirtualTime) {
    // Changes every 7 s for two minutes; a refresh that finds new content marks the throttle.
    ReloadThrottle throttle(30);
    bool waiting = false;
    Date waitingUntil = kNow;
    std::vector<Date> refreshes;
    for (Date now = kNow; now <= kNow + 120s; now += 1s) {
        // Changes that arrive during a wait are absorbed by it. The change at 7 s is given 30 s,
        // those at 14, 21 and 28 s add nothing, and the next one to count comes at 35 s and is
        // given 60 s.
        const bool changed = (now - kNow) % 7s == 0s;
        if (changed && !waiting) {
            waiting = true;
            waitingUntil = throttle.fireDate(now);
        }
        if (waiting && now >= waitingUntil) {
            refreshes.push_back(now);
            throttle.markFired(now);
            waiting = false;
        }
    }
    EXPECT_EQ(refreshes, (std::vector<Date>{kNow, kNow + 30s, kNow + 60s, kNow + 90s, kNow + 120s}));
    EXPECT_EQ(throttle.interval, 30);
}

}  // namespace
}  // namespace corvane
