/*
 * Checks ServerSearch end to end on literal inputs: typed text becomes IMAP search arguments, a
 * parsed query is judged worth sending or not, mailboxes are chosen under a limit, and the hits
 * that come back are filtered, merged and captioned. The tests share nothing but a fixed instant
 * and a fixed account, so no result depends on the current time or on the order in which they run.
 * Lists of messages are compared as "mailbox/uid" strings, which shows order and identity together
 * when a check fails.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include "Store/SearchQuery.h"
#include "Support/tests/TestCalendar.h"
#include "Sync/ServerSearch.h"

namespace corvane {
namespace {

using namespace std::chrono_literals;

// sys_days counts in UTC, so this is 12:00 UTC on 20 May 2025 whatever the zone of the machine.
const Date kNoon = std::chrono::sys_days{std::chrono::year{2025} / 5 / 20} + 12h;
const Uuid kAccount = *Uuid::parse("0A0B0C0D-0000-4000-8000-00000000000A");

// The account is filled in unless the caller passes std::nullopt itself, which builds a message
// that belongs to no account.
MessageSummary summary(std::string mailbox, std::uint32_t uid, Date date, std::optional<std::string> messageID,
                       std::optional<Uuid> account = kAccount) {
    MessageSummary message;
    message.mailbox = std::move(mailbox);
    message.uid = uid;
    message.date = date;
    message.messageID = std::move(messageID);
    message.accountID = account;
    return message;
}

std::vector<std::string> ids(const std::vector<MessageSummary>& messages) {
    std::vector<std::string> result;
    for (const auto& m : messages) result.push_back(m.mailbox + "/" + std::to_string(m.uid));
    return result;
}

TEST(ServerSearch, FreeTextCriteria) {
    EXPECT_TRUE(ServerSearch::criteria("", 6).empty());
    // U+2028, the Unicode line separator, counts as white space too, so a query made of separators
    // alone has no words.
    EXPECT_TRUE(ServerSearch::criteria(" \t\n\u2028 ", 6).empty());
    EXPECT_TRUE(ServerSearch::criteria("invoice", 0).empty());

    // The text holds two words, a and "b\, split by a run of two spaces. The quote and the
    // backslash are ordinary characters here and reach astring() unescaped. Each word gives six
    // arguments, because IMAP's OR takes exactly two keys: FROM or (SUBJECT or TEXT). Keys that
    // follow one another must all match, so both words are required.
    const auto two = ServerSearch::criteria("a  \"b\\", 6);
    EXPECT_EQ(two, (std::vector<IMAPArg>{IMAPArg::raw("OR FROM"), IMAPArg::astring("a"), IMAPArg::raw("OR SUBJECT"),
                                         IMAPArg::astring("a"), IMAPArg::raw("TEXT"), IMAPArg::astring("a"),
                                         IMAPArg::raw("OR FROM"), IMAPArg::astring("\"b\\"), IMAPArg::raw("OR SUBJECT"),
                                         IMAPArg::astring("\"b\\"), IMAPArg::raw("TEXT"), IMAPArg::astring("\"b\\")}));
    // Eight words are cut to the limit of six, and 6 x 6 arguments make 36.
    EXPECT_EQ(ServerSearch::criteria("w1 w2 w3 w4 w5 w6 w7 w8", 6).size(), 36u);
    // A non-ASCII word beyond the sixth is not sent, so no CHARSET.
    EXPECT_EQ(ServerSearch::criteria("a b c d e f caf\u00e9", 6).front(), IMAPArg::raw("OR FROM"));
    const auto accented = ServerSearch::criteria("caf\u00e9\nplan", 6);
    // One CHARSET argument plus two words of six arguments each; the line feed separates words
    // like a space. The charset comes first, so the first word's text sits at index 2, after "OR
    // FROM".
    ASSERT_EQ(accented.size(), 13u);
    EXPECT_EQ(accented.front(), IMAPArg::raw("CHARSET UTF-8"));
    EXPECT_EQ(accented[2], IMAPArg::astring("caf\u00e9"));
}

TEST(ServerSearch, WorthSearching) {
    // One letter of free text is too little and two are enough. A filter such as is:unread
    // suffices alone, but it does not rescue free text that is too short, as the last row shows.
    const struct {
        const char* query;
        bool worth;
    } rows[] = {
        {"", false},          {"a", false},          {"ab", true},         {"-from:anyone", false},
        {"from:x", false},    {"is:unread", true},   {"has:attachment", true}, {"account:work", false},
        {"a is:unread", false},
    };
    for (const auto& row : rows) EXPECT_EQ(ServerSearch::isWorthSearching(SearchQuery::parse(row.query)), row.worth) << row.query;
}

TEST(ServerSearch, MailboxPaths) {
    using C = ServerSearch::CandidateMailbox;
    // Listed in another order than the one expected below, so the result shows the function's own
    // ranking: inbox, archive, sent, then the mailbox passed as the fourth argument.
    const std::vector<C> plain{{"INBOX", SpecialUse::inbox}, {"Work", std::nullopt}, {"Sent", SpecialUse::sent},
                               {"Archive", SpecialUse::archive}};
    const SearchQuery none = SearchQuery::parse("invoice");
    EXPECT_EQ(ServerSearch::mailboxPaths(none, plain, "INBOX", std::string("Work"), 4),
              (std::vector<std::string>{"INBOX", "Archive", "Sent", "Work"}));
    // The limit cuts from the end of the ranking: with 2, Sent no longer fits.
    EXPECT_EQ(ServerSearch::mailboxPaths(none, plain, "INBOX", std::string("INBOX"), 2),
              (std::vector<std::string>{"INBOX", "Archive"}));
    EXPECT_TRUE(ServerSearch::mailboxPaths(none, plain, "INBOX", std::nullopt, 0).empty());
    std::vector<C> withAll = plain;
    // A mailbox that holds all mail replaces the whole list, even the mailbox named by the caller.
    withAll.push_back({"[Gmail]/All Mail", SpecialUse::all});
    EXPECT_EQ(ServerSearch::mailboxPaths(none, withAll, "INBOX", std::string("Work"), 4),
              (std::vector<std::string>{"[Gmail]/All Mail"}));

    // The name after in: matches without regard to case. A name that matches nothing gives an
    // empty list and does not fall back to the usual ranking, while in:inbox works without any
    // candidates because the inbox path is an argument of its own.
    const SearchQuery inWork = SearchQuery::parse("in:work invoice");
    EXPECT_EQ(ServerSearch::mailboxPaths(inWork, plain, "INBOX", std::nullopt, 4), (std::vector<std::string>{"Work"}));
    EXPECT_TRUE(ServerSearch::mailboxPaths(SearchQuery::parse("in:nowhere"), plain, "INBOX", std::nullopt, 4).empty());
    EXPECT_EQ(ServerSearch::mailboxPaths(SearchQuery::parse("in:inbox"), {}, "INBOX", std::nullopt, 4),
              (std::vector<std::string>{"INBOX"}));
}

TEST(ServerSearch, NewHitsSkipLocalCopiesAndRepeats) {
    const std::vector<MessageSummary> local{
        summary("INBOX", 1, kNoon, "<a@x>"),
        summary("INBOX", 2, kNoon, std::nullopt),
    };
    const std::vector<MessageSummary> hits{
        summary("INBOX", 2, kNoon - 1h, "<b@x>"),          // the same message key as a local one
        summary("Archive", 9, kNoon - 2h, "<a@x>"),        // the same Message-ID in another mailbox
        summary("Archive", 10, kNoon - 3h, "<c@x>"),       // new
        summary("Sent", 4, kNoon - 3h, "<c@x>"),           // a second copy of that new one
        summary("Archive", 11, kNoon - 3h, std::nullopt),  // new; same date: higher UID first
        summary("Archive", 12, kNoon + 1h, "<d@x>"),       // new, newest
        summary("Archive", 5, kNoon, "<a@x>", std::nullopt),  // without account: another key
    };
    // By time: Archive/12 at 13:00, Archive/5 at 12:00, then 11 and 10 tied at 09:00. Of the two
    // copies of <c@x>, the one earlier in the list survives.
    EXPECT_EQ(ids(ServerSearch::newHits(hits, local)),
              (std::vector<std::string>{"Archive/12", "Archive/5", "Archive/11", "Archive/10"}));
}

TEST(ServerSearch, MergedIsNewestFirstWithLocalResultsFirstOnTies) {
    const std::vector<MessageSummary> local{summary("INBOX", 1, kNoon, "<a>"), summary("INBOX", 2, kNoon - 2h, "<b>")};
    const std::vector<MessageSummary> hits{summary("Archive", 7, kNoon - 1h, "<c>"), summary("Archive", 8, kNoon, "<d>")};
    // INBOX/1 and Archive/8 tie at noon and the local one leads; Archive/7 follows at 11:00 and
    // INBOX/2 at 10:00.
    EXPECT_EQ(ids(ServerSearch::merged(local, hits)),
              (std::vector<std::string>{"INBOX/1", "Archive/8", "Archive/7", "INBOX/2"}));
}

using testing::calendarIn;

TEST(ServerSearch, Subtitle) {
    const auto utc = calendarIn("UTC");
    const Date lastYear = std::chrono::sys_days{std::chrono::year{2023} / 8 / 1};
    EXPECT_EQ(ServerSearch::subtitle(std::nullopt, kNoon - 24h, kNoon, *utc), "Found on server");
    // An empty mailbox name is treated like a missing one, so no separator is left dangling.
    EXPECT_EQ(ServerSearch::subtitle("", kNoon - 24h, kNoon, *utc), "Found on server");
    EXPECT_EQ(ServerSearch::subtitle("Work", kNoon, kNoon, *utc), "Found on server \u00B7 Work");
    EXPECT_EQ(ServerSearch::subtitle("Work", lastYear, kNoon, *utc), "Found on server \u00B7 Work \u00B7 2023");
    EXPECT_EQ(ServerSearch::subtitle(std::nullopt, lastYear, kNoon, *utc), "Found on server \u00B7 2023");

    // The year is the calendar's: half past eleven on New Year's Eve in UTC is already the new
    // year in Berlin.
    const Date newYearsEve = std::chrono::sys_days{std::chrono::year{2024} / 12 / 31} + 23h + 30min;
    // Only ten and a half hours after the other instant: the year is shown because its number
    // differs, not because much time has passed.
    const Date newYearsDay = std::chrono::sys_days{std::chrono::year{2025} / 1 / 1} + 10h;
    EXPECT_EQ(ServerSearch::subtitle(std::nullopt, newYearsEve, newYearsDay, *utc), "Found on server \u00B7 2024");
    EXPECT_EQ(ServerSearch::subtitle(std::nullopt, newYearsEve, newYearsDay, *calendarIn("Europe/Berlin")),
              "Found on server");
}

}  // namespace
}  // namespace corvane
