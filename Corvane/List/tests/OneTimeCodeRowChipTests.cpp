// The row chip's code lookup: each subject and preview is searched once, "no code" answers are
// kept too, and the cache is emptied whole once it outgrows its limit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "List/core/OneTimeCodeRowChip.h"

namespace corvane {
namespace {

TEST(OneTimeCodeRowChip, FindsTheCodeOfASubjectAndPreviewWithTheLibrarysFinder) {
    struct Case {
        const char* subject;
        const char* snippet;
        std::optional<std::string> code;
    };
    // The cases cover a code in the preview, a code only in the subject, a time of day (12:30)
    // that must not be taken for a code, and two empty texts.
    const std::vector<Case> cases = {
        {"Your sign-in code", "Your verification code is 482913. It expires in 10 minutes.", "482913"},
        {"Your code: 730114", "", "730114"},
        {"Lunch on Friday", "Shall we meet at 12:30 by the fountain?", std::nullopt},
        {"", "", std::nullopt},
    };
    // Built without a finder, so the default one does the search; the tests below pass their own
    // to count or record calls.
    OneTimeCodeRowChip chip;
    for (const auto& c : cases) EXPECT_EQ(chip.cachedCode(c.subject, c.snippet), c.code) << c.subject;
}

TEST(OneTimeCodeRowChip, SearchesEachPairOnceKeepingNoCodeAnswersAndKeysOnBothTexts) {
    std::vector<std::pair<std::string, std::string>> searched;
    // The finder takes the preview first and the subject second, the reverse of cachedCode, so the
    // pair is swapped back when recorded.
    OneTimeCodeRowChip chip(
        [&](std::string_view text, std::string_view subject) -> std::optional<std::string> {
            searched.emplace_back(std::string(subject), std::string(text));
            if (text.find("123456") != std::string_view::npos) return "123456";
            return std::nullopt;
        });
    EXPECT_EQ(chip.cachedCode("Code", "it is 123456"), "123456");
    EXPECT_EQ(chip.cachedCode("Code", "it is 123456"), "123456");
    EXPECT_EQ(chip.cachedCode("Hello", "no code here"), std::nullopt);
    EXPECT_EQ(chip.cachedCode("Hello", "no code here"), std::nullopt);
    // The separator keeps "a" + "bc" and "ab" + "c" apart.
    (void)chip.cachedCode("a", "bc");
    (void)chip.cachedCode("ab", "c");
    // Six calls leave four searches, in call order: the repeats of "Code" and "Hello" add none.
    EXPECT_EQ(searched, (std::vector<std::pair<std::string, std::string>>{
                            {"Code", "it is 123456"}, {"Hello", "no code here"}, {"a", "bc"}, {"ab", "c"}}));
}

TEST(OneTimeCodeRowChip, EmptiesTheWholeCacheOncePastItsLimit) {
    int searches = 0;
    OneTimeCodeRowChip chip([&](std::string_view, std::string_view) -> std::optional<std::string> {
        ++searches;
        return std::nullopt;
    });
    // The <= gives kCacheLimit + 1 distinct subjects, one more than the limit.
    for (std::size_t i = 0; i <= OneTimeCodeRowChip::kCacheLimit; ++i)
        (void)chip.cachedCode(std::to_string(i), "");
    // Passing the limit does not empty the cache by itself; that waits for the next pair not yet
    // held.
    EXPECT_EQ(chip.cacheSize(), OneTimeCodeRowChip::kCacheLimit + 1);
    (void)chip.cachedCode("0", "");  // still held
    EXPECT_EQ(searches, static_cast<int>(OneTimeCodeRowChip::kCacheLimit) + 1);
    (void)chip.cachedCode("new", "");
    // The miss on "new" drops the old entries, then stores its own answer, leaving one.
    EXPECT_EQ(chip.cacheSize(), 1u);
    (void)chip.cachedCode("0", "");  // searched again after the emptying
    // kCacheLimit + 1 from the loop, one for "new" and one for the second search of "0".
    EXPECT_EQ(searches, static_cast<int>(OneTimeCodeRowChip::kCacheLimit) + 3);
}

}  // namespace
}  // namespace corvane
