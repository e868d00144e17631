#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include "Codes/ClipboardClearPlan.h"

namespace corvane {
namespace {

using std::chrono::seconds;

TEST(ClipboardClearPlan, NoPlanWithoutADelay) {
    const Date t = Date() + seconds(1'800'000'000);
    EXPECT_FALSE(ClipboardClearPlan::make(7, t, 0));
    EXPECT_FALSE(ClipboardClearPlan::make(7, t, -30));
    EXPECT_EQ(ClipboardClearPlan::make(7, t, 90), (ClipboardClearPlan{7, t + seconds(90)}));
    // A delay past the clock's range is never due rather than wrapped into the past.
    const auto far = ClipboardClearPlan::make(7, t, INT64_MAX);
    ASSERT_TRUE(far);
    EXPECT_FALSE(far->shouldClear(7, t + seconds(1'000'000)));
}

TEST(ClipboardClearPlan, ClearsOnlyWhenDueAndNobodyCopiedSince) {
    const Date t = Date() + seconds(1'800'000'000);
    const auto plan = ClipboardClearPlan::make(41, t, 90);
    ASSERT_TRUE(plan);
    const struct {
        std::int64_t changeCount;
        Date now;
        bool clears;
    } cases[] = {
        {41, t + seconds(90), true},     // due at exactly clearAt
        {41, t + seconds(89), false},    // a second early
        {41, t + seconds(600), true},    // late timer
        {42, t + seconds(90), false},    // the user copied something else
        {42, t + seconds(9000), false},  // ... then never
    };
    for (const auto& c : cases)
        EXPECT_EQ(plan->shouldClear(c.changeCount, c.now), c.clears)
            << c.changeCount << " at +" << std::chrono::duration_cast<seconds>(c.now - t).count() << "s";
}

}  // namespace
}  // namespace corvane
