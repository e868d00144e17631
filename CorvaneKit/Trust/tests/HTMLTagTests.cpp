/*
 * Checks attribute lookup in a tag's raw text: the name must match whole and in the same case, the
 * value must be closed by double quotes, the first match wins, and entities come back undecoded.
 */
#include <gtest/gtest.h>

#include <optional>

#include "Trust/HTMLTag.h"

namespace corvane {
namespace {

TEST(HTMLTag, AttributeValueIsCaseSensitiveAndDoubleQuotedOnly) {
    EXPECT_EQ(HTMLTag::attributeValue("class", R"(<td data-class="a" class="b">)"), "b");
    EXPECT_EQ(HTMLTag::attributeValue("class", R"(class="first" class="second")"), "first");
    EXPECT_EQ(HTMLTag::attributeValue("class", R"(<td class='single'>)"), std::nullopt);
    EXPECT_EQ(HTMLTag::attributeValue("class", R"(<td CLASS="upper">)"), std::nullopt);
    EXPECT_EQ(HTMLTag::attributeValue("class", "<td\tclass=\"&amp;\">"), "&amp;");
    EXPECT_EQ(HTMLTag::attributeValue("class", R"(<td class="unclosed>)"), std::nullopt);
}

}  // namespace
}  // namespace corvane
