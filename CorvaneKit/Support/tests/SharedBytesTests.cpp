// Shared bytes: copies read one buffer, an assignment gives the value bytes of its own, and
// equality is by content.
#include <gtest/gtest.h>

#include <string>

#include "Support/SharedBytes.h"

namespace corvane {
namespace {

TEST(SharedBytes, CopiesShareOneBufferAndAnAssignmentLeavesTheOthersAlone) {
    const SharedBytes original(std::string(1 << 20, 'x'));
    SharedBytes copy = original;
    EXPECT_TRUE(copy.sharesWith(original));
    EXPECT_EQ(copy.data(), original.data()) << "no byte was copied";

    copy = "changed";
    EXPECT_FALSE(copy.sharesWith(original));
    EXPECT_EQ(original.size(), std::size_t{1} << 20);
    EXPECT_EQ(copy, "changed");

    EXPECT_EQ(SharedBytes("same"), SharedBytes(std::string("same"))) << "equal by content";
    EXPECT_FALSE(SharedBytes("same").sharesWith(SharedBytes("same")));
    EXPECT_TRUE(SharedBytes().empty());
    EXPECT_FALSE(SharedBytes().sharesWith(SharedBytes())) << "nothing is not shared";
    EXPECT_EQ(std::string("abc"), SharedBytes("abc"));
}

}  // namespace
}  // namespace corvane
