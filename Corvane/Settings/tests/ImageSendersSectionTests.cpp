#include "Settings/core/ImageSendersSection.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

// The stored senders show normalised and sorted; removing one stores the rest sorted, and
// removing one that isn't there stores the same list again.
TEST(ImageSendersSection, RowsSortedAndRemovalStoresTheRestSorted) {
    EXPECT_TRUE(ImageSendersSection::rows({}).empty());
    const std::vector<std::string> stored{"zoe@example.test", " <Ann@Example.test>"};
    const auto rows = ImageSendersSection::rows(stored);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (ImageSendersSection::Row{"ann@example.test",
                                                 "Stop loading images from ann@example.test automatically",
                                                 "Remove ann@example.test"}));
    EXPECT_EQ(rows[1].address, "zoe@example.test");
    EXPECT_EQ(ImageSendersSection::removing(stored, "ANN@example.test"),
              std::vector<std::string>{"zoe@example.test"});
    EXPECT_EQ(ImageSendersSection::removing(stored, "bob@example.test"),
              (std::vector<std::string>{"ann@example.test", "zoe@example.test"}));
}

}  // namespace
}  // namespace corvane
