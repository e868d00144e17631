/*
 * Checks the count texts for conversations and sender groups, in a short form for display and a
 * longer one in words.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "MessageList/ThreadBadge.h"

namespace corvane {
namespace {

TEST(ThreadBadge, CountTexts) {
    struct Case {
        std::int64_t count;
        std::int64_t fresh;
        std::optional<std::string> badge;
        std::optional<std::string> spoken;
    };
    // Counts below 2 give no text. The new part appears only when fresh lies strictly between 0
    // and count: 3/1 shows it, 3/3 and 3/5 do not.
    const std::vector<Case> cases = {
        {1, 1, std::nullopt, std::nullopt}, {-4, 0, std::nullopt, std::nullopt},
        {3, 0, "3", "3 messages"},          {3, 1, "3 \u00B7 1 new", "3 messages, 1 new of 3"},
        {3, 3, "3", "3 messages"},          {3, 5, "3", "3 messages"},
        {3, -2, "3", "3 messages"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ThreadBadge::text(c.count, c.fresh), c.badge) << c.count << "/" << c.fresh;
        EXPECT_EQ(listCountText(c.count, c.fresh), c.spoken) << c.count << "/" << c.fresh;
    }
    EXPECT_EQ(ThreadBadge::groupLabel("Ada", 12, 0), "Ada \u00B7 12");
    // Group labels lack those limits: a count of 1 is shown, and so are 4 new.
    EXPECT_EQ(ThreadBadge::groupLabel("Ada", 1, 4), "Ada \u00B7 1 \u00B7 4 new");
    EXPECT_EQ(ThreadBadge::groupSummary("Ada", 0, 0), "0 conversations from Ada");
    EXPECT_EQ(ThreadBadge::groupSummary("Ada", 5, 2), "5 conversations from Ada, 2 new of 5");
}

}  // namespace
}  // namespace corvane
