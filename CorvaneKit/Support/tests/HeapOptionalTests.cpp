/*
 * Checks that HeapOptional can replace std::optional without callers noticing. The first test runs
 * the same operations on both types and takes std::optional's answer as the expected one, then
 * moves one object through assigning, clearing and emplacing. The second checks that copies own
 * their content.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Support/HeapOptional.h"

using namespace corvane;

// Reads, writes and compares as std::optional does, against values, std::optional and nullopt.
TEST(HeapOptional, BehavesAsAnOptional) {
    HeapOptional<std::string> absent;
    const HeapOptional<std::string> present = std::string("<a@x.test>");
    EXPECT_FALSE(absent.has_value());
    EXPECT_FALSE(absent);
    EXPECT_TRUE(present);
    EXPECT_EQ(*present, "<a@x.test>");
    EXPECT_EQ(present->size(), 10u);
    EXPECT_EQ(absent.value_or("none"), "none");
    EXPECT_EQ(present.value_or("none"), "<a@x.test>");
    EXPECT_THROW((void)absent.value(), std::bad_optional_access);

    struct Case {
        std::optional<std::string> left;
        std::optional<std::string> right;
    };
    // An empty string is a value, so nullopt against "" has to compare unequal in both orders; the
    // second and third rows cover that.
    const Case cases[] = {{std::nullopt, std::nullopt},
                          {std::nullopt, ""},
                          {"", std::nullopt},
                          {"", ""},
                          {"a", "a"},
                          {"a", "b"}};
    for (const Case& c : cases) {
        const HeapOptional<std::string> left = c.left;
        const HeapOptional<std::string> right = c.right;
        const bool equal = c.left == c.right;
        EXPECT_EQ(left == right, equal);
        EXPECT_EQ(left == c.right, equal);
        EXPECT_EQ(c.left == right, equal);
        EXPECT_EQ(left == std::nullopt, !c.left);
        // Without this guard, *c.right would dereference an empty optional in the rows where the
        // right side is nullopt.
        if (c.right) {
            EXPECT_EQ(left == *c.right, equal);
        }
        EXPECT_EQ(left.optional(), c.left);
        EXPECT_EQ(std::optional<std::string>(left), c.left);
    }

    absent = "<b@x.test>";
    EXPECT_EQ(absent, "<b@x.test>");
    absent = std::nullopt;
    EXPECT_FALSE(absent);
    // The arguments go to the string's constructor, so 3 and 'x' make "xxx".
    absent.emplace(3, 'x');
    EXPECT_EQ(absent, "xxx");
    absent.reset();
    EXPECT_FALSE(absent);
}

// Copies are deep: changing one leaves the other as it was.
TEST(HeapOptional, CopiesAreValues) {
    HeapOptional<std::vector<std::string>> original = std::vector<std::string>{"a"};
    HeapOptional<std::vector<std::string>> copy = original;
    copy->push_back("b");
    EXPECT_EQ(original->size(), 1u);
    EXPECT_NE(original, copy);
    // Assignment must copy deeply as well: clearing copy afterwards leaves original with its two
    // elements, "a" and "b".
    original = copy;
    EXPECT_EQ(original, copy);
    copy->clear();
    EXPECT_EQ(original->size(), 2u);
    HeapOptional<std::vector<std::string>> moved = std::move(original);
    EXPECT_EQ(moved->size(), 2u);
}
