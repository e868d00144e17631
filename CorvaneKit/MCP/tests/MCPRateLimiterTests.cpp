#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "MCP/MCPRateLimiter.h"

namespace corvane {
namespace {

using Limit = MCPRateLimiter::Limit;
using Limited = MCPRateLimiter::Limited;
const MCPRateLimiter::Outcome kAllowed = MCPRateLimiter::Allowed{};

const Date kT0 = *iso8601::parse("2026-03-01T09:00:00Z");
Date at(double seconds) {
    return kT0 + std::chrono::duration_cast<Date::duration>(std::chrono::duration<double>(seconds));
}

// Checks of one key in virtual time, each with its expected outcome, in order.
TEST(MCPRateLimiter, SlidingWindowSequences) {
    const struct Step {
        double at;
        MCPRateLimiter::Outcome expected;
    } threeIn600[] = {
        {0, kAllowed},       {10, kAllowed},     {20, kAllowed},
        {30, Limited{570}},  {30, Limited{570}},  // a refusal is not counted and does not extend the wait
        {599.5, Limited{1}},                      // ceiling of 0.5
        {600, kAllowed},                          // the event of 0 s is a whole window old
        {600, Limited{10}},
    };
    MCPRateLimiter limiter({}, MCPRateLimiter::defaultPromptLimit);
    for (const Step& step : threeIn600)
        EXPECT_EQ(limiter.check(std::string("k"), Limit{3, 600}, at(step.at)), step.expected) << step.at;
    EXPECT_EQ(limiter.hits().at("k").size(), 3u);

    // Window minus age below 1 still waits 1 s; an instant later than now is dropped.
    MCPRateLimiter other({}, Limit{1, 600});
    EXPECT_EQ(other.check(std::string("k"), Limit{1, 10}, at(0)), kAllowed);
    EXPECT_EQ(other.check(std::string("k"), Limit{1, 10}, at(9.8)), (MCPRateLimiter::Outcome{Limited{1}}));
    EXPECT_EQ(other.check(std::string("future"), Limit{1, 600}, at(500)), kAllowed);
    EXPECT_EQ(other.check(std::string("future"), Limit{1, 600}, at(100)), kAllowed);
    EXPECT_EQ(other.hits().at("future"), std::vector<Date>{at(100)});
}

TEST(MCPRateLimiter, KeysOfScopesAndPromptsAreCountedApart) {
    MCPRateLimiter limiter({{MCPScope::organize, Limit{1, 60}}, {MCPScope::send, Limit{1, 60}}},
                           Limit{1, 600});
    EXPECT_EQ(limiter.check("app", MCPScope::organize, at(0)), kAllowed);
    EXPECT_EQ(limiter.check("app", MCPScope::send, at(0)), kAllowed);
    EXPECT_EQ(limiter.checkPrompt("app", at(0)), kAllowed);
    EXPECT_EQ(limiter.check("other", MCPScope::organize, at(0)), kAllowed);
    EXPECT_EQ(limiter.check("app", MCPScope::organize, at(1)), (MCPRateLimiter::Outcome{Limited{59}}));
    EXPECT_EQ(limiter.checkPrompt("app", at(1)), (MCPRateLimiter::Outcome{Limited{599}}));
    EXPECT_TRUE(limiter.hits().contains("app|organize"));
    EXPECT_TRUE(limiter.hits().contains("app|prompt"));
    // No limit for the scope: allowed and not recorded.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(limiter.check("app", MCPScope::draft, at(2)), kAllowed);
    EXPECT_FALSE(limiter.hits().contains("app|draft"));

    limiter.reset();
    EXPECT_TRUE(limiter.hits().empty());
    EXPECT_EQ(limiter.check("app", MCPScope::organize, at(2)), kAllowed);
}

TEST(MCPRateLimiter, DefaultLimitsAndSweepOfQuietKeys) {
    const auto& limits = MCPRateLimiter::defaultLimits();
    EXPECT_EQ(limits.at(MCPScope::readMetadata), (Limit{120, 60}));
    EXPECT_EQ(limits.at(MCPScope::readBodies), (Limit{30, 60}));
    EXPECT_EQ(limits.at(MCPScope::draft), (Limit{10, 600}));
    EXPECT_EQ(limits.at(MCPScope::organize), (Limit{30, 60}));
    EXPECT_EQ(limits.at(MCPScope::send), (Limit{5, 3600}));
    EXPECT_EQ(MCPRateLimiter::defaultPromptLimit, (Limit{3, 600}));

    MCPRateLimiter limiter(limits, MCPRateLimiter::defaultPromptLimit);
    for (int i = 0; i < 255; ++i) limiter.checkPrompt("old" + std::to_string(i), at(0));
    limiter.checkPrompt("recent", at(1000));
    EXPECT_EQ(limiter.hits().size(), 256u);
    // The 257th key triggers the sweep: keys an hour quiet go, the recent and the new stay.
    limiter.checkPrompt("new", at(3600));
    EXPECT_EQ(limiter.hits().size(), 2u);
    EXPECT_TRUE(limiter.hits().contains("recent|prompt"));
    EXPECT_TRUE(limiter.hits().contains("new|prompt"));
}

// A limit of no events (never made by the app) refuses instead of reading an empty list.
TEST(MCPRateLimiter, ZeroCountRefusesForAWindow) {
    MCPRateLimiter limiter({}, Limit{0, 30});
    EXPECT_EQ(limiter.checkPrompt("app", at(0)), (MCPRateLimiter::Outcome{Limited{30}}));
}

}  // namespace
}  // namespace corvane
