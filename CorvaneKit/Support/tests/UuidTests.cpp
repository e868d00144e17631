/*
 * Checks Uuid through its text form: generated ids are written out, inspected and parsed back,
 * then fixed strings test what the parser takes and refuses.
 */
#include "Support/Uuid.h"

#include <gtest/gtest.h>

#include <set>

using corvane::Uuid;

TEST(Uuid, RandomIsVersion4UpperCaseAndRoundTrips) {
    std::set<std::string> seen;
    for (int i = 0; i < 64; ++i) {
        const Uuid id = Uuid::random();
        const std::string text = id.string();
        ASSERT_EQ(text.size(), 36u);
        EXPECT_EQ(text[14], '4');
        // Index 19 holds the variant digit: its top two bits are 10, which leaves 8, 9, A or B.
        EXPECT_NE(std::string("89AB").find(text[19]), std::string::npos);
        EXPECT_EQ(text.find_first_of("abcdef"), std::string::npos);
        EXPECT_EQ(Uuid::parse(text), id);
        seen.insert(text);
    }
    EXPECT_EQ(seen.size(), 64u);
}

TEST(Uuid, ParsesEitherCaseAndRejectsMalformedText) {
    const auto lower = Uuid::parse("e621e1f8-c36c-495a-93fc-0c247a3e6e5f");
    ASSERT_TRUE(lower);
    EXPECT_EQ(lower->string(), "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    // The cases are empty text, no hyphens, one digit short, a non-hex G, an underscore for a
    // hyphen, and braces.
    for (const char* bad : {"", "E621E1F8C36C495A93FC0C247A3E6E5F", "E621E1F8-C36C-495A-93FC-0C247A3E6E5",
                            "E621E1F8-C36C-495A-93FC-0C247A3E6E5G", "E621E1F8_C36C-495A-93FC-0C247A3E6E5F",
                            "{E621E1F8-C36C-495A-93FC-0C247A3E6E5}"})
        EXPECT_FALSE(Uuid::parse(bad)) << bad;
    EXPECT_TRUE(Uuid().isNil());
    EXPECT_EQ(Uuid().string(), "00000000-0000-0000-0000-000000000000");
}
