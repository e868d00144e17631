// Optional texts: absent and empty stay apart, values read as views and compare by content, and
// copies are values.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Support/OptionalText.h"

namespace corvane {
namespace {

TEST(OptionalText, BehavesAsAnOptionalText) {
    const OptionalText absent;
    // The braces matter: with std::string() in their place, this line would declare a function.
    const OptionalText empty(std::string{});
    const OptionalText id("<a1@example.com>");
    EXPECT_FALSE(absent);
    EXPECT_TRUE(empty.has_value()) << "an empty text is still a text";
    EXPECT_EQ(*empty, "");
    EXPECT_NE(absent, empty);
    EXPECT_EQ(absent, std::nullopt);
    EXPECT_EQ(*id, "<a1@example.com>");
    EXPECT_EQ(id->size(), 16u);
    EXPECT_EQ(id, "<a1@example.com>");
    EXPECT_EQ(id, std::optional<std::string>("<a1@example.com>"));
    EXPECT_NE(absent, "") << "absent is not equal to any text";
    EXPECT_EQ(absent.optional(), std::nullopt);
    EXPECT_EQ(empty.optional(), std::optional<std::string>(""));
    EXPECT_EQ(absent.value_or("none"), "none");
    EXPECT_THROW((void)absent.value(), std::bad_optional_access);
    EXPECT_EQ(OptionalText(std::optional<std::string>()), absent);
    // The added 1 keeps a text whose string hash is 0 apart from an absent value, which hashes to
    // 0.
    EXPECT_EQ(std::hash<OptionalText>{}(id), std::hash<std::string>{}("<a1@example.com>") + 1);
    EXPECT_EQ(std::hash<OptionalText>{}(absent), 0u);
}

TEST(OptionalText, CopiesAreValues) {
    OptionalText original("<b2@example.com>");
    OptionalText copy = original;
    // Each side is changed in turn while the other is read: the copy keeps b2 when the original
    // becomes c3, and the original keeps c3 when the copy is cleared.
    original = "<c3@example.com>";
    EXPECT_EQ(copy, "<b2@example.com>");
    copy = std::nullopt;
    EXPECT_FALSE(copy);
    EXPECT_EQ(original, "<c3@example.com>");
    // From here only the target is read; nothing relies on what the move leaves in the original.
    OptionalText moved = std::move(original);
    EXPECT_EQ(moved, "<c3@example.com>");
}

}  // namespace
}  // namespace corvane
