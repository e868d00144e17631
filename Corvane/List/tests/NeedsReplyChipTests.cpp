// The "Needs Reply" pill's tooltip names the layout's key for "Doesn’t Need a Reply", when it has one.
#include "List/core/NeedsReplyChip.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

TEST(NeedsReplyChip, TheTooltipNamesTheKeyOnlyWhenOneIsBound) {
    EXPECT_EQ(NeedsReplyChip::help("N"),
              "Someone is waiting on your reply. Press N if it doesn\u2019t need one.");
    EXPECT_EQ(NeedsReplyChip::help("\u21E7R"),
              "Someone is waiting on your reply. Press \u21E7R if it doesn\u2019t need one.");
    EXPECT_EQ(NeedsReplyChip::help(""), "Someone is waiting on your reply.");
}

}  // namespace
}  // namespace corvane
