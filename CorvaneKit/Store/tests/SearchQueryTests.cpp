/*
 * Checks how typed search text becomes structured terms and back, mostly through tables that pair
 * an input with its exact expected result. Text is first split into words, then parsed into terms
 * with operator names and values normalised, and finally written out as canonical text that must
 * parse to an equal query. The later tests cover what is built on those terms: chips split off
 * while typing, account scopes, JSON and hashing. The tests share only the term helper and keep no
 * state between them, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

#include "Accounts/MessageSummary.h"
#include "Store/SearchQuery.h"
#include "Store/SearchSuggest.h"
#include "Support/Json.h"
#include "Support/tests/TestCalendar.h"

namespace corvane {
namespace {

// The defaults describe a plain, unquoted term typed without a minus. An alias is passed only
// where the typed operator must stay distinguishable: "label:Work" is field in with alias label,
// while "cc:ann" is simply field to.
SearchTerm term(SearchField field, std::string value, bool negated = false, bool phrase = false,
                std::optional<std::string> alias = std::nullopt) {
    return SearchTerm{field, std::move(value), negated, phrase, std::move(alias)};
}

TEST(SearchQueryWords, SplitsOnWhitespaceOutsideQuotes) {
    using W = SearchQuery::Word;
    struct Case {
        std::string typed;
        std::vector<W> words;
    };
    // Each word holds its text without quotes, whether quotes were used, and the exact characters
    // typed. An unclosed quote runs to the end of the input. The decomposed accent stays as typed
    // here; composing it is left to parse.
    const std::vector<Case> cases{
        {"  \t\n ", {}},
        {"a  b\u3000c", {{"a", false, "a"}, {"b", false, "b"}, {"c", false, "c"}}},
        {"from:\"Ann Lee\" x", {{"from:Ann Lee", true, "from:\"Ann Lee\""}, {"x", false, "x"}}},
        {"\"ab\"cd", {{"abcd", true, "\"ab\"cd"}}},  // a closing quote does not end the word
        {"\"\" a", {{"a", false, "a"}}},             // nothing between the quotes: no word
        {"subject:\"quarterly re", {{"subject:quarterly re", true, "subject:\"quarterly re"}}},
        {"caf\u0065\u0301 x", {{"caf\u0065\u0301", false, "caf\u0065\u0301"}, {"x", false, "x"}}},
        {"a\r\nb", {{"a", false, "a"}, {"b", false, "b"}}},  // CR LF is one separator
        // U+0600 joins the quote or space after it into one character; they still count as such.
        {"\"a\u0600\" b", {{"a\u0600", true, "\"a\u0600\""}, {"b", false, "b"}}},
        {"a\u0600 b", {{"a\u0600", false, "a\u0600"}, {"b", false, "b"}}},
    };
    for (const Case& c : cases) EXPECT_EQ(SearchQuery::words(c.typed), c.words) << c.typed;
}

TEST(SearchQueryParse, WordsToTerms) {
    using F = SearchField;
    struct Case {
        std::string typed;
        std::vector<SearchTerm> terms;
    };
    // An operator without a value gives no term, and one whose value is not understood, such as
    // is:foo or 30 February, falls back to a text search for the whole word. Only the first minus
    // negates, so "--x" is the negated text "-x". Synonyms collapse to one value: unseen and NEW
    // both give unread.
    const std::vector<Case> cases{
        {"", {}},
        {"from: -to:", {}},
        {"from:\"\"", {term(F::text, "from:", false, true)}},
        {"is:foo has:pdf after:later nope:x",
         {term(F::text, "is:foo"), term(F::text, "has:pdf"), term(F::text, "after:later"),
          term(F::text, "nope:x")}},
        {"- --x -from:ann", {term(F::text, "-x", true), term(F::from, "ann", true)}},
        {"\"-quoted words\"", {term(F::text, "quoted words", true, true)}},
        {"FROM:Ann IS:Starred -HAS:Files",
         {term(F::from, "Ann"), term(F::is, "flagged"), term(F::has, "attachment", true)}},
        {"is:unseen is:NEW is:seen is:star is:replied",
         {term(F::is, "unread"), term(F::is, "unread"), term(F::is, "read"), term(F::is, "flagged"),
          term(F::is, "answered")}},
        {"label:Work desk:Home profile:x cc:ann",
         {term(F::in, "Work", false, false, "label"), term(F::account, "Home", false, false, "profile"),
          term(F::account, "x", false, false, "profile"), term(F::to, "ann")}},
        {"older:3d older_than:3W newer:2026 after:Today",
         {term(F::before, "3d"), term(F::before, "3w", false, false, "older_than"), term(F::after, "2026"),
          term(F::after, "today")}},
        {"from:\"Ann Lee\" subject:\"quarterly re",
         {term(F::from, "Ann Lee", false, true), term(F::subject, "quarterly re", false, true)}},
        {"from:a:b a:b:c", {term(F::from, "a:b"), term(F::text, "a:b:c")}},
        {"... !! invoice", {term(F::text, "invoice")}},
        {"newer_than:0d before:2026-02-30",
         {term(F::text, "newer_than:0d"), term(F::text, "before:2026-02-30")}},
        // Canonically equivalent texts give equal terms (so equal hashes and tokens): NFC.
        {"cafe\u0301 -from:\"Jose\u0301 Li\" label:Ha\u0308user",
         {term(F::text, "caf\u00E9"), term(F::from, "Jos\u00E9 Li", true, true),
          term(F::in, "H\u00E4user", false, false, "label")}},
    };
    for (const Case& c : cases) EXPECT_EQ(SearchQuery::parse(c.typed).terms, c.terms) << c.typed;
}

TEST(SearchQueryParse, CanonicalTextReadsBackAsTheSameTerms) {
    struct Case {
        std::string typed;
        std::string text;
    };
    // The quotes in "from:" are essential: unquoted, it would read back as an operator without a
    // value and the term would be lost. A minus typed just inside the quotes moves in front of
    // them. Synonyms such as desk and older are rewritten, but older_than and label survive
    // because the term keeps them as its alias.
    const std::vector<Case> cases{
        {"desk:Work cc:ann older:3d older_than:3d -HAS:Files",
         "profile:Work to:ann before:3d older_than:3d -has:attachment"},
        {"\"two words\" \"one\" from:\"Ann Lee\"", "\"two words\" \"one\" from:\"Ann Lee\""},
        {"--x \"-a b\" label:Work is:SEEN", "--x -\"a b\" label:Work is:read"},
        {"from:\"\" \"a\"b\"c\"", "\"from:\" \"abc\""},
        {"   ", ""},
    };
    for (const Case& c : cases) {
        const SearchQuery query = SearchQuery::parse(c.typed);
        EXPECT_EQ(query.text(), c.text) << c.typed;
        // Comparing whole queries, not their texts, also catches a phrase flag or alias lost on
        // the way.
        EXPECT_EQ(SearchQuery::parse(query.text()), query) << c.typed;
    }
}

TEST(SearchQueryParse, AppendingParsedKeepsTheChipsFirst) {
    const SearchQuery query =
        SearchQuery::appendingParsed({term(SearchField::is, "unread")}, "from:ann invoice");
    EXPECT_EQ(query.text(), "is:unread from:ann invoice");
    EXPECT_EQ(query.textTerms(), std::vector<SearchTerm>{term(SearchField::text, "invoice")});
}

// Typed texts stitched from the pieces the language treats specially: whatever comes out must read
// back from its canonical text, and nothing around it may fail.
TEST(SearchQueryParse, GeneratedTextsRoundTrip) {
    // The last rows hold the awkward characters: a lone combining accent that attaches to whatever
    // precedes it, letters that grow when case-folded (U+00DF becomes "ss"), and the bytes FF and
    // C3, which never form valid UTF-8 here because no piece starts with a continuation byte.
    const std::vector<std::string> pieces{
        " ",      "\t",     "\n",      "\u00A0", "\"",     "-",      ":",        "from",   "FROM:",
        "is:",    "unread", "has:",    "files",  "label:", "desk:",  "account:", "all",    "before:",
        "after:", "2d",     "2026-03", "today",  "x",      "\u00E9", "e\u0301",  "\u0301", "\u0130",
        "\u00DF", "\uFB01", "\xFF",    "\xC3",   "!",      "\u201C", "in:",      "Trash",  "\u0600"};
    const auto calendar = testing::calendarIn("Europe/Berlin");
    const icu::Locale english("en_US");
    const Date now = testing::at("2026-11-20T10:00:00Z");
    MessageSummary message;
    message.subject = "Re: x \u00E9";
    message.labels = std::vector<std::string>{"Trash"};
    // A fixed seed with the raw generator output makes the same 3000 texts on each run, so a
    // failure can be repeated. The fixed calendar and time above do the same for relative dates.
    std::mt19937 random(20261120);
    for (int round = 0; round < 3000; ++round) {
        std::string typed;
        // Between 0 and 11 pieces, so the empty text is covered too.
        const int count = static_cast<int>(random() % 12);
        for (int i = 0; i < count; ++i) typed += pieces[random() % pieces.size()];
        const SearchQuery query = SearchQuery::parse(typed);
        ASSERT_EQ(SearchQuery::parse(query.text()), query) << typed << " -> " << query.text();
        for (const SearchTerm& term : SearchQuery::extractTokens(typed).chips)
            ASSERT_NE(term.field, SearchField::text);
        EXPECT_LE(SearchQuery::suggestions(typed, 3).size(), 3u);
        (void)SearchSuggest::applying("is:unread", typed);
        (void)SearchSuggest::valueContext(typed);
        (void)query.humanDescription(*calendar, english, now);
        (void)query.matches(message, *calendar, now);
    }
}

TEST(SearchQueryTokens, FinishedOperatorsBecomeChips) {
    struct Case {
        std::string typed;
        std::string chips;  // the chips' tokens
        std::string remainder;
    };
    // Whitespace after an operator marks it as finished. In the fifth case only label:Work becomes
    // a chip; the quoted text, the unknown nope:x and the valueless from: stay in the remainder,
    // with their quotes kept and the double space reduced to one.
    const std::vector<Case> cases{
        {"from:billing invoice is:unread ", "from:billing is:unread", "invoice "},
        {"from:billing is:unr", "from:billing", "is:unr"},
        {"is:unread", "", "is:unread"},  // still being typed
        {"is:unread ", "is:unread", ""},
        {"\"a b\"  nope:x from: label:Work\t", "label:Work", "\"a b\" nope:x from: "},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        const auto tokens = SearchQuery::extractTokens(c.typed);
        EXPECT_EQ(SearchQuery{tokens.chips}.text(), c.chips) << c.typed;
        EXPECT_EQ(tokens.remainder, c.remainder) << c.typed;
    }
}

TEST(SearchQueryAccounts, AllAccountsWordsAndNames) {
    // "all" and "any" name no particular account, so both name lists stay empty although an
    // account term is present.
    const SearchQuery all = SearchQuery::parse("account:ALL profile:any");
    EXPECT_TRUE(all.accountNames().empty());
    EXPECT_TRUE(all.profileNames().empty());
    EXPECT_TRUE(all.hasAccountTerm());
    EXPECT_TRUE(all.wantsAllAccounts());

    // Negated, "all" loses that meaning and is listed like an ordinary name. Both kinds of name
    // share the account field; the profile alias decides which list a term goes to.
    const SearchQuery negated = SearchQuery::parse("-account:all desk:Home account:work");
    EXPECT_EQ(negated.accountNames(), (std::vector<SearchTerm>{term(SearchField::account, "all", true),
                                                               term(SearchField::account, "work")}));
    EXPECT_EQ(negated.profileNames(),
              std::vector<SearchTerm>{term(SearchField::account, "Home", false, false, "profile")});
    EXPECT_FALSE(negated.wantsAllAccounts());
    EXPECT_FALSE(SearchQuery::parse("invoice").hasAccountTerm());
}

TEST(SearchTermJson, KeysAndFailures) {
    const SearchTerm labelled = term(SearchField::in, "Work", true, false, "label");
    // Keys come out in alphabetical order, and a term without an alias has no alias key at all.
    EXPECT_EQ(encodeJson(labelled).value(),
              R"({"alias":"label","field":"in","isPhrase":false,"negated":true,"value":"Work"})");
    EXPECT_EQ(encodeJson(term(SearchField::text, "a")).value(),
              R"({"field":"text","isPhrase":false,"negated":false,"value":"a"})");
    EXPECT_EQ(decodeJson<SearchTerm>(encodeJson(labelled).value()).value(), labelled);
    // "cc" is only a typed spelling, stored as field "to", so it is refused as a field name. A
    // missing isPhrase is likewise an error, not read as false.
    EXPECT_FALSE(decodeJson<SearchTerm>(R"({"field":"cc","value":"a","negated":false,"isPhrase":false})"));
    EXPECT_FALSE(decodeJson<SearchTerm>(R"({"field":"to","value":"a","negated":false})"));
}

TEST(SearchTermHash, EqualTermsHashAlikeAndAliasCounts) {
    const std::unordered_set<SearchTerm> terms{term(SearchField::in, "Work"), term(SearchField::in, "Work"),
                                               term(SearchField::in, "Work", false, false, "label")};
    // Three insertions leave two entries: the identical pair merges, which needs equal hashes as
    // well as equality, and the third stays apart because equality compares the alias.
    EXPECT_EQ(terms.size(), 2u);
}

}  // namespace
}  // namespace corvane
