/*
 * Checks what a parsed query asks for beyond its words: flags, a date window, mailboxes and
 * accounts. The tests parse typed text and then question the resulting query, or call its static
 * matching helpers directly with names and special uses. Table rows pair an input with the
 * expected answer, and an empty optional stands for "no restriction", which differs from false.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Store/SearchQuery.h"
#include "Support/tests/TestCalendar.h"

namespace corvane {
namespace {

using testing::at;

// Synonyms feed one filter, so in "is:starred -is:flag" the second term overrides the first and
// the result is false. Read and unread also share a filter but do not follow typing order: a
// request for unread wins on either side of is:read.
TEST(SearchQueryFilters, LastMatchingTermWins) {
    struct Case {
        std::string typed;
        std::optional<bool> attachment, unread, flagged, answered;
    };
    const std::vector<Case> cases{
        {"", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"has:attachment -has:attachment", false, std::nullopt, std::nullopt, std::nullopt},
        {"-has:attachment has:files", true, std::nullopt, std::nullopt, std::nullopt},
        {"is:read is:unread", std::nullopt, true, std::nullopt, std::nullopt},
        {"is:unread is:read", std::nullopt, true, std::nullopt, std::nullopt},  // unread outranks read
        {"-is:read", std::nullopt, true, std::nullopt, std::nullopt},
        {"-is:unread", std::nullopt, false, std::nullopt, std::nullopt},
        {"is:read", std::nullopt, false, std::nullopt, std::nullopt},
        {"is:starred -is:flag is:replied", std::nullopt, std::nullopt, false, true},
        {"-is:answered invoice is:flagged", std::nullopt, std::nullopt, true, false},
    };
    for (const Case& c : cases) {
        // The four filters are read from the same query, so a row also shows that a term for one
        // leaves the others unset.
        const SearchQuery query = SearchQuery::parse(c.typed);
        EXPECT_EQ(query.attachmentFilter(), c.attachment) << c.typed;
        EXPECT_EQ(query.unreadFilter(), c.unread) << c.typed;
        EXPECT_EQ(query.flaggedFilter(), c.flagged) << c.typed;
        EXPECT_EQ(query.answeredFilter(), c.answered) << c.typed;
    }
}

// "after" takes the end of the term's range and "before" its start, so the named period itself is
// left out: after:2026-11-01 begins at midnight of 2 November in Berlin, 23:00Z on the 1st.
TEST(SearchQueryFilters, DateWindow) {
    // Berlin is an hour ahead of UTC in November.
    const auto berlin = testing::calendarIn("Europe/Berlin");
    const Date now = at("2026-11-20T10:00:00Z");
    using Window = SearchQuery::DateWindow;
    struct Case {
        std::string typed;
        Window window;
    };
    // Several terms narrow the window whatever their order. The range of after:2026-11 ends on 30
    // November, later than the 18th from newer_than:2d, so it wins even though it is typed first.
    // Negated date terms leave the window open.
    const std::vector<Case> cases{
        {"", {}},
        {"after:2026-11-01", {at("2026-11-01T23:00:00Z"), std::nullopt}},
        {"before:2026-11-01", {std::nullopt, at("2026-10-31T23:00:00Z")}},
        {"newer_than:2d", {at("2026-11-18T10:00:00Z"), std::nullopt}},
        {"older_than:2d", {std::nullopt, at("2026-11-18T10:00:00Z")}},
        {"after:2026-11 newer_than:2d", {at("2026-11-30T23:00:00Z"), std::nullopt}},  // the later end
        {"newer_than:2d after:2026-11-01", {at("2026-11-18T10:00:00Z"), std::nullopt}},
        {"before:2026 before:2026-03", {std::nullopt, at("2025-12-31T23:00:00Z")}},  // the earlier start
        {"-after:2026-11-01 -before:1y", {}},
        {"after:2026-11-01 before:2026-11-03", {at("2026-11-01T23:00:00Z"), at("2026-11-02T23:00:00Z")}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SearchQuery::parse(c.typed).dateWindow(*berlin, now), c.window) << c.typed;
}

TEST(SearchQueryFilters, TermLists) {
    const SearchQuery query = SearchQuery::parse("invoice in:Inbox label:Work from:ann");
    // The term lists are wrapped in a query again to compare them as text, which also checks that
    // the typed order is kept. Label terms count as mailbox terms too, and the operator terms
    // leave out the plain word.
    EXPECT_EQ(SearchQuery{query.mailboxTerms()}.text(), "in:Inbox label:Work");
    EXPECT_EQ(SearchQuery{query.labelTerms()}.text(), "label:Work");
    EXPECT_EQ(query.removingLabelTerms().text(), "invoice in:Inbox from:ann");
    EXPECT_EQ(SearchQuery{query.operatorTerms()}.text(), "in:Inbox label:Work from:ann");
}

TEST(SearchQueryFilters, MailboxMatchesAnInTerm) {
    struct Case {
        std::string name;
        std::optional<SpecialUse> use;
        std::string term;
        bool matches;
    };
    const std::vector<Case> cases{
        {"Papierkorb", SpecialUse::trash, "trash", true},
        {"Trash", SpecialUse::junk, "trash", false},  // the special use decides alone
        {"Deleted Items", SpecialUse::trash, "BIN", true},
        {"inbox", std::nullopt, "Inbox", true},
        {"INBOX.Sub", std::nullopt, "inbox", false},
        {"Trash", std::nullopt, "trash", true},  // no special use: by name
        {"Archive/Receipts", std::nullopt, "receipts", true},
        {"Archive.Receipts", std::nullopt, "Receipts", true},
        {"Archive/Receipts", std::nullopt, "Archive", false},
        {"Archive/Receipts", std::nullopt, "archive/receipts", true},
        {"&AMk-t&AOk-", std::nullopt, "\u00C9T\u00C9", true},  // decoded from modified UTF-7, case ignored
        {"&AMk-t&AOk-", std::nullopt, "&amk-t&aok-", true},    // the name as stored
        {"Stra\u00DFe", std::nullopt, "STRASSE", true},
        {"\u0130stanbul", std::nullopt, "i\u0307stanbul", true},
        {"All Mail", SpecialUse::all, "all mail", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SearchQuery::mailboxMatches(c.name, c.use, c.term), c.matches) << c.name << " / " << c.term;
}

TEST(SearchQueryFilters, AllowsMailbox) {
    struct Case {
        std::string typed;
        std::string name;
        std::optional<SpecialUse> use;
        bool allowed;
    };
    // Without mailbox terms any mailbox passes. With positive terms one match is enough, and an
    // exclusion beats a matching positive term, as "in:Inbox -in:Inbox" shows. The mailbox "Bin"
    // is excluded by its special use, not by its name.
    const std::vector<Case> cases{
        {"", "Anything", std::nullopt, true},
        {"-in:Trash", "Work", std::nullopt, true},
        {"-in:Trash", "Bin", SpecialUse::trash, false},
        {"in:Inbox -in:Inbox", "INBOX", SpecialUse::inbox, false},
        {"in:Work in:Home", "Home", std::nullopt, true},
        {"in:Work in:Home", "Other", std::nullopt, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SearchQuery::parse(c.typed).allowsMailbox(c.name, c.use), c.allowed)
            << c.typed << " / " << c.name;
}

// Known folder words get a fixed title in any letter case, and a synonym takes the title of its
// folder: "SPAM" gives "Junk". Other names come back unchanged.
TEST(SearchQueryFilters, FolderTitles) {
    EXPECT_EQ(SearchQuery::folderTitle("SPAM"), "Junk");
    EXPECT_EQ(SearchQuery::folderTitle("all mail"), "All Mail");
    EXPECT_EQ(SearchQuery::folderTitle("Receipts"), "Receipts");
}

// The same choice that decides which stores a search visits, tested here on bare addresses and
// names without a library.
TEST(SearchQueryFilters, IncludesAccount) {
    struct Case {
        std::string typed;
        std::string email, name;
        bool included;
    };
    const std::vector<Case> cases{
        {"", "a@b.example", "A", true},
        {"account:work", "me@home.example", "Office WORK Mail", true},
        {"account:work -account:work", "me@work.example", "", false},
        {"account:home -account:work", "me@home.example", "Work", false},
        {"account:all", "x@y.example", "X", true},
        {"-account:all", "x@y.example", "Small Co", false},
        {"-account:all", "x@y.example", "X", true},
        {"profile:Home", "x@y.example", "X", true},  // profiles are not accounts
        {"account:strasse", "me@example.com", "Gro\u00DFe Stra\u00DFe", true},
        {"account:office", "me@example.com", "The O\uFB03ce", true},
        {"account:office", "me@example.com", "Off", false},
        {"account:\uFB01nance", "me@example.com", "Finance", true},
        {"account:caf\u00E9", "cafe@example.com", "", true},
        {"account:\u0130zmir", "me@izmir.example", "", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SearchQuery::parse(c.typed).includesAccount(c.email, c.name), c.included)
            << c.typed << " / " << c.name;
}

}  // namespace
}  // namespace corvane
