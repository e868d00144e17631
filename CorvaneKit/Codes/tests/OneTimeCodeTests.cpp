#include <gtest/gtest.h>

#include <string>

#include "Codes/OneTimeCode.h"
#include "Support/Text.h"

namespace corvane {
namespace {

std::vector<std::string> codesOf(std::string_view text) {
    std::vector<std::string> out;
    for (const auto& c : OneTimeCode::candidates(MailCharacters(text))) out.push_back(c.code);
    return out;
}

TEST(OneTimeCodeFold, KeepsOneCharacterForEachCharacter) {
    EXPECT_EQ(OneTimeCode::fold("Bestätigungscode"), "bestatigungscode");
    EXPECT_EQ(OneTimeCode::fold("Código"), "codigo");
    EXPECT_EQ(OneTimeCode::fold("Straße"), "strase");  // "ss" keeps its first character only
    EXPECT_EQ(OneTimeCode::fold("ДОБРО"), "добро");
    EXPECT_EQ(OneTimeCode::fold("e\u0301x"), "ex");  // a combining accent is part of its character
}

TEST(OneTimeCodeCandidates, FindsCodeShapedTokens) {
    struct Case {
        const char* text;
        std::vector<std::string> codes;
    };
    const Case cases[] = {
        {"123 456", {"123456"}},
        {"1234-5678", {"12345678"}},
        {"A1B2C3", {"A1B2C3"}},
        {"G-123456 is yours", {"123456"}},
        {"abc123 a1b2c3 AB1CDEF", {}},
        {"G-1234", {"1234"}},            // the G rule needs 5 to 8 digits
        {"1234 56789", {"1234", "56789"}},  // a 5-digit second group is no split code
        {"ABC12", {"ABC12"}},
        {"ABCDE1234", {}},               // nine characters
        {"123", {}},
        {"123456789", {}},
        {"１２３４５６", {}},               // full-width digits are not ASCII
        {"码123456码", {"123456"}},        // CJK characters are word boundaries
        {"x123456", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(codesOf(c.text), c.codes) << c.text;
}

TEST(OneTimeCodeKeywords, MatchesWholeWordsOutsideDisqualifyingContext) {
    struct Case {
        const char* text;
        bool hit;
    };
    const Case cases[] = {
        {"your code is", true},
        {"codes: 1", true},  // plural
        {"barcode", false},
        {"zip code", false},
        {"code review", false},
        {"kodu", true},   // inflected ending
        {"coder", false},
        {"Ваш код", true},
        {"認証コード", true},
        {"doğrulama kodunuz", true},
        {"promo-code", false},
        {"your verification", true},
    };
    for (const Case& c : cases) {
        const auto hits = OneTimeCode::keywordHits(OneTimeCode::foldCharacters(MailCharacters(c.text)));
        EXPECT_EQ(!hits.empty(), c.hit) << c.text;
    }
}

TEST(OneTimeCodeRank, ScoresByKeywordDistanceAndStandingAlone) {
    auto r = OneTimeCode::rank("your verification code is 123456", "");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].rank, 206);
    EXPECT_EQ(r[0].keywordDistance, 4);
    EXPECT_FALSE(r[0].standsAlone);

    r = OneTimeCode::rank("Here is your code:\n123456\n", "");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].rank, 233);
    EXPECT_TRUE(r[0].standsAlone);

    // A CR LF line end is a line end too.
    r = OneTimeCode::rank("Here is your code\r\n123456\r\n", "");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_TRUE(r[0].standsAlone);

    r = OneTimeCode::rank("code: 123456 expires soon", "");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_TRUE(r[0].standsAlone);  // a colon before it

    // Only the subject speaks of a code: stand-alone digit codes only.
    EXPECT_TRUE(OneTimeCode::rank("please use 123 456 today", "Your code").empty());
    r = OneTimeCode::rank("Hello\n123 456\nThanks", "Your code");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].rank, 95);
    EXPECT_FALSE(r[0].keywordDistance);
    EXPECT_TRUE(OneTimeCode::rank("Hello\nAB12C3\nThanks", "Your code").empty());

    EXPECT_TRUE(OneTimeCode::rank("barcode 123456", "").empty());
}

TEST(OneTimeCodeRank, KeywordDistanceLimits) {
    // Mixed codes rank within 40 characters of a keyword, digit codes within 90.
    EXPECT_EQ(OneTimeCode::rank("code " + std::string(38, '.') + " AB12C3", "").size(), 1u);  // distance 40
    EXPECT_TRUE(OneTimeCode::rank("code " + std::string(39, '.') + " AB12C3", "").empty());
    auto r = OneTimeCode::rank("code " + std::string(88, '.') + " 12345", "");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].rank, 110);
    EXPECT_TRUE(OneTimeCode::rank("code " + std::string(89, '.') + " 12345", "").empty());
}

TEST(OneTimeCodeRank, CodeListsYieldNothing) {
    EXPECT_TRUE(OneTimeCode::rank("Your code:\n111111\n222222\n333333\n444444\n", "").empty());
    EXPECT_EQ(OneTimeCode::rank("Your code:\n111111\n222222\n333333\n", "").size(), 3u);
    EXPECT_TRUE(OneTimeCode::rank("Save your backup codes: code 123456", "").empty());
}

TEST(OneTimeCodeRank, MarksCodesInsideLinks) {
    const auto r = OneTimeCode::rank("Your code https://example.com/v/123456 or 654321", "");
    ASSERT_EQ(r.size(), 2u);
    EXPECT_TRUE(r[0].inURL);
    EXPECT_FALSE(r[1].inURL);
}

TEST(OneTimeCodeBest, PrefersTheSubjectThenTheHighestRank) {
    EXPECT_EQ(OneTimeCode::best("Your code is 222222", "Your code is 111111"), "111111");
    EXPECT_EQ(OneTimeCode::best("code 111111 and 222222", ""), "111111");  // equal ranks: earlier
    EXPECT_EQ(OneTimeCode::best(std::string(16000, 'a') + " code 123456", ""), std::nullopt);
    EXPECT_EQ(OneTimeCode::best("Your code:\n483920\n\n> Old code: 111111", ""), "483920");
}

TEST(OneTimeCodeHelpers, DigitsAndASCII) {
    EXPECT_TRUE(isAllDigits(""));
    EXPECT_TRUE(isAllDigits("١٢٣"));
    EXPECT_FALSE(isAllDigits("12a"));
    EXPECT_TRUE(text::isASCII("ab\r\n"));
    EXPECT_FALSE(text::isASCII("é"));
}

}  // namespace
}  // namespace corvane
