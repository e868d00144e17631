/*
 * Checks how typed recipient text becomes tokens and goes back to one line, and which people are
 * suggested for what is typed. Splitting, judging and joining are separate steps, so a piece that
 * is no address still becomes a token and is marked bad afterwards.
 */
#include <gtest/gtest.h>

#include "MIME/MailAddress.h"
#include "Writing/core/RecipientSuggestionProvider.h"
#include "Writing/core/RecipientTokens.h"

namespace corvane {
namespace {

// A comma in a name would read as the end of a recipient, so such a name is put in quotes; double
// quotes inside it turn into single ones so that they can't close it early.
TEST(RecipientTokens, TokenTextQuotesNamesThatWouldBreakTheList) {
    const struct {
        std::optional<std::string> name;
        const char* expected;
    } cases[] = {
        {"Ann Lee", "Ann Lee <ann@example.org>"},
        {"Lee, Ann", "\"Lee, Ann\" <ann@example.org>"},
        {"Ann \"the boss\" (HQ)", "\"Ann 'the boss' (HQ)\" <ann@example.org>"},
        {std::nullopt, "ann@example.org"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RecipientTokens::tokenText(MailAddress(c.name, "ann@example.org")), c.expected);
}

// Only text ended by a comma, semicolon or line break becomes a token, and a comma inside quotes
// ends nothing. The rest is kept exactly as typed, with the space before "bo".
TEST(RecipientTokens, TypedAndPastedListsBecomeTokensWithTheRestStillTyped) {
    const struct {
        const char* typed;
        std::vector<std::string> tokens;
        const char* rest;
    } cases[] = {
        {"ann@example.org", {}, "ann@example.org"},
        {"ann@example.org, bo", {"ann@example.org"}, " bo"},
        {"\"Lee, Ann\" <ann@example.org>; Bo <bo@example.org>\nnot an address,",
         {"\"Lee, Ann\" <ann@example.org>", "Bo <bo@example.org>", "not an address"}, ""},
    };
    for (const auto& c : cases) {
        const auto split = RecipientTokens::split(c.typed);
        EXPECT_EQ(split.tokens, c.tokens) << c.typed;
        EXPECT_EQ(split.rest, c.rest) << c.typed;
    }
    EXPECT_TRUE(RecipientTokens::isBad("not an address"));
    EXPECT_FALSE(RecipientTokens::isBad("Bo <bo@example.org>"));
    // Pieces are trimmed, a trailing separator is cut off and a piece that is only a separator
    // disappears.
    EXPECT_EQ(RecipientTokens::line({" ann@example.org ", ",", "Bo <bo@example.org>;"}),
              "ann@example.org, Bo <bo@example.org>");
}

TEST(RecipientSuggestionProvider, SuggestsPeopleWrittenToButNotOwnOrExcludedAddresses) {
    MessageSummary sent;
    sent.from = {MailAddress(std::string("Me"), "me@example.org")};
    sent.to = {MailAddress(std::string("Ann Lee"), "ann@example.org"), MailAddress(std::string("Andy"), "andy@example.org")};
    const Uuid account = Uuid::random();
    const std::set<std::string> own{"me@example.org"};
    RecipientSuggestionProvider provider(CorrespondentIndex({}, {{account, {sent}}}, own), own);
    std::vector<std::string> found;
    // Both Ann and Andy match "an", but Andy is passed as excluded, so only Ann is left.
    for (const auto& s : provider.suggestions("an", {"andy@example.org"}, 6)) found.push_back(s.address.email);
    EXPECT_EQ(found, std::vector<std::string>{"ann@example.org"});
    EXPECT_TRUE(provider.suggestions("me", {}, 6).empty());
}

}  // namespace
}  // namespace corvane
