// Mailbox counts, the sync window, search criteria and snippets, against the fake server where
// commands matter.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <set>

#include <unicode/gregocal.h>
#include <unicode/timezone.h>

#include "Store/SearchQuery.h"
#include "Support/Clock.h"
#include "Sync/tests/AccountSessionTestSupport.h"

namespace corvane {
namespace {

using namespace std::chrono_literals;
using sessiontest::ScriptedSessionConnection;
using sessiontest::ScriptedSessionServer;
using sessiontest::fakeAccount;
using sessiontest::fixedPassword;

// Expands the UID set of a UID FETCH command, so that the fake servers answer for exactly the
// messages asked for. The prefix "UID FETCH " is 10 characters long and the set ends at the next
// space: "UID FETCH 1:3,7 (...)" gives 1, 2, 3, 7. The set must be made of numbers, as std::stoul
// throws on "*".
std::vector<std::uint32_t> uidsOf(const std::string& command) {
    // "UID FETCH 1:3,7 (...)"
    const std::string set = command.substr(10, command.find(' ', 10) - 10);
    std::vector<std::uint32_t> uids;
    for (std::size_t start = 0; start <= set.size();) {
        // find returns npos for the last piece, and the minimum turns that into the end of the
        // set. For "1:3,7" the pieces start at 0 and 4; start then becomes 6, past the size of 5,
        // and the loop ends.
        const std::size_t comma = std::min(set.find(',', start), set.size());
        const std::string piece = set.substr(start, comma - start);
        const auto colon = piece.find(':');
        const auto first = static_cast<std::uint32_t>(std::stoul(piece.substr(0, colon)));
        const auto last = colon == std::string::npos ? first : static_cast<std::uint32_t>(std::stoul(piece.substr(colon + 1)));
        for (std::uint32_t uid = first; uid <= last; ++uid) uids.push_back(uid);
        start = comma + 1;
    }
    return uids;
}

// Follows one session through a first sweep, partial passes and the sweep that falls due after 900
// seconds, then reconnects to a server with LIST-STATUS. The steps share the session and its
// clock, so their order matters.
TEST(AccountSessionCounts, FullSweepAtMostEvery900SecondsWhenThePreviousCountsAreGiven) {
    asio::io_context context;
    ScriptedSessionServer server;
    bool listStatus = false;
    server.handler = [&](const std::string& tag, const std::string& command, ScriptedSessionConnection&) -> std::string {
        // Has to come before the plain LIST branch, which would match this command too.
        if (command.starts_with("LIST \"\" \"*\" RETURN")) {
            return "* LIST () \"/\" INBOX\r\n* STATUS INBOX (MESSAGES 9 UNSEEN 4 UIDNEXT 10)\r\n"
                   "* LIST () \"/\" Work\r\n* STATUS Work (MESSAGES 2 UNSEEN 0 UIDNEXT 3)\r\n" + tag + " OK done\r\n";
        }
        if (command.starts_with("LIST")) {
            // Five folders, of which Group can't be selected. It is listed in the result but must
            // not be asked for its counts.
            return "* LIST (\\HasNoChildren) \"/\" INBOX\r\n* LIST (\\Sent) \"/\" Sent\r\n* LIST () \"/\" Work\r\n"
                   "* LIST () \"/\" Old\r\n* LIST (\\NOSELECT) \"/\" Group\r\n" + tag + " OK done\r\n";
        }
        if (command.starts_with("STATUS")) {
            // The name starts after the 8 characters of STATUS, a space and the opening quote, and
            // runs to the closing quote.
            const std::string name = command.substr(8, command.find('"', 8) - 8);
            return "* STATUS " + name + " (MESSAGES 5 UNSEEN 2 UIDNEXT 6)\r\n" + tag + " OK done\r\n";
        }
        return {};
    };
    // A greeting is sent when a connection opens, so a changed one has no effect until the session
    // connects again.
    const auto connectWithCapabilities = [&] {
        server.greeting = listStatus ? "* OK [CAPABILITY IMAP4rev1 LIST-STATUS] hi\r\n" : "* OK [CAPABILITY IMAP4rev1] hi\r\n";
    };
    connectWithCapabilities();
    // The clock lives on the stack, so the shared_ptr below gets a deleter that does nothing.
    // Being declared before the session, the clock is also destroyed after it.
    VirtualClock clock(context);
    AccountSession session(context.get_executor(), fakeAccount(), fixedPassword(), server.factory(),
                           std::shared_ptr<Clock>(&clock, [](Clock*) {}));
    // Collects the folders asked for with STATUS since command number `from`. It returns a set, so
    // a folder counted twice would not show.
    const auto countedPaths = [&](std::size_t from) {
        std::set<std::string> paths;
        for (std::size_t index = from; index < server.commands.size(); ++index) {
            const std::string& text = server.commands[index].text;
            if (text.starts_with("STATUS")) paths.insert(text.substr(8, text.find('"', 8) - 8));
        }
        return paths;
    };
    // Group is left out because of its \NOSELECT attribute, which the server sends in capitals.
    const std::set<std::string> all{"INBOX", "Sent", "Work", "Old"};

    // No previous counts: a full sweep, whatever the priority set says.
    auto first = sessiontest::run(context, session.mailboxesWithCounts(std::set<std::string>{}, {}));
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(countedPaths(0), all);
    ASSERT_EQ(first->size(), 5u);
    EXPECT_EQ((*first)[0].path, "INBOX");
    EXPECT_EQ((*first)[3].path, "Old");
    EXPECT_EQ((*first)[3].totalCount, 5);

    // Previous counts and a priority set: only INBOX, special use and the priority folders.
    std::vector<Mailbox> previous = *first;
    // A value the server never reports (it answers 5) shows afterwards which counts were fetched
    // and which were carried over.
    for (Mailbox& mailbox : previous) mailbox.totalCount = 40;
    auto mark = server.commands.size();
    auto partial = sessiontest::run(context, session.mailboxesWithCounts(std::set<std::string>{"Work"}, previous));
    ASSERT_TRUE(partial.has_value());
    // INBOX is there by itself, Sent for its special use and Work through the priority set.
    EXPECT_EQ(countedPaths(mark), (std::set<std::string>{"INBOX", "Sent", "Work"}));
    EXPECT_EQ((*partial)[3].totalCount, 40);  // Old keeps its previous count

    // The clock started at the first call that brought previous counts.
    clock.advance(899s);
    mark = server.commands.size();
    ASSERT_TRUE(sessiontest::run(context, session.mailboxesWithCounts(std::set<std::string>{}, previous)).has_value());
    // 899 seconds is one short of the interval, so this pass is still partial. It must not restart
    // the interval either, or the pass one second later would not be a full one.
    EXPECT_EQ(countedPaths(mark), (std::set<std::string>{"INBOX", "Sent"}));
    clock.advance(1s);
    mark = server.commands.size();
    ASSERT_TRUE(sessiontest::run(context, session.mailboxesWithCounts(std::set<std::string>{}, previous)).has_value());
    // 899 + 1 = 900 seconds: the limit itself already counts as due. Work and Old are counted
    // although the priority set is empty.
    EXPECT_EQ(countedPaths(mark), all);

    // A server with LIST-STATUS: one command counts every folder.
    listStatus = true;
    connectWithCapabilities();
    // The capability comes from the greeting, so the old connection has to go before the session
    // can learn of LIST-STATUS.
    sessiontest::run(context, session.disconnect());
    mark = server.commands.size();
    auto listed = sessiontest::run(context, session.mailboxesWithCounts(std::set<std::string>{}, previous));
    ASSERT_TRUE(listed.has_value());
    // The counts arrived inside the LIST answer, without a single STATUS command.
    EXPECT_TRUE(countedPaths(mark).empty());
    // The RETURN form of the fake's LIST names two folders, INBOX and Work. The three others from
    // `previous` are not carried into the result.
    ASSERT_EQ(listed->size(), 2u);
    EXPECT_EQ((*listed)[0].unreadCount, 4);
    EXPECT_EQ((*listed)[1].totalCount, 2);
}

// A refusal drops one folder from the table without failing the others, while the call for a
// single folder reports it as an error.
TEST(AccountSessionCounts, StatusesSkipsRefusedFoldersAndSendsEachPathOnce) {
    asio::io_context context;
    ScriptedSessionServer server;
    server.handler = [](const std::string& tag, const std::string& command, ScriptedSessionConnection&) -> std::string {
        // Tested before the general STATUS branch, which would otherwise answer for this folder as
        // well.
        if (command.starts_with("STATUS \"Gone\"")) return tag + " NO no such mailbox\r\n";
        // The answer names a mailbox X that nobody asked for. The table below still has Work, so
        // its entries go by the requested path and not by the name in the answer.
        if (command.starts_with("STATUS")) return "* STATUS X (MESSAGES 1 UNSEEN 1 UIDNEXT 2)\r\n" + tag + " OK done\r\n";
        return {};
    };
    AccountSession session(context.get_executor(), fakeAccount(), fixedPassword(), server.factory());
    EXPECT_TRUE(sessiontest::run(context, session.statuses({})).value().empty());
    // An empty list of folders must not even open a connection.
    EXPECT_EQ(server.factoryCalls, 0);
    auto table = sessiontest::run(context, session.statuses({"Work", "Gone", "Work"}));
    ASSERT_TRUE(table.has_value());
    EXPECT_EQ(table->size(), 1u);
    EXPECT_TRUE(table->contains("Work"));
    // Three paths but two commands: the second Work is a duplicate, and Gone counts because it was
    // sent and then refused.
    EXPECT_EQ(server.sent("STATUS").size(), 2u);
    EXPECT_FALSE(sessiontest::run(context, session.status("Gone")).has_value());
}

// A 250-message mailbox: every message dated alike, UID 250 flagged \DELETED.
struct SyncServer {
    ScriptedSessionServer server;
    // Read at every SELECT, so a test can change it between two passes to act out a mailbox that
    // was recreated.
    std::uint32_t uidValidity = 7;

    // The handler keeps a pointer to this object, which therefore has to stay where it was built:
    // a copied handler would still read the uidValidity of the original.
    SyncServer() {
        server.handler = [this](const std::string& tag, const std::string& command, ScriptedSessionConnection&) -> std::string {
            if (command.starts_with("SELECT")) {
                return "* 250 EXISTS\r\n* OK [UIDVALIDITY " + std::to_string(uidValidity) + "] ok\r\n" + tag +
                       " OK [READ-WRITE] done\r\n";
            }
            if (command.starts_with("UID SEARCH")) {
                std::string answer = "* SEARCH";
                // Lists all 250 UIDs whatever the criteria say, the deleted one included. The
                // session therefore has to leave UID 250 out by its flags.
                for (int uid = 1; uid <= 250; ++uid) answer += " " + std::to_string(uid);
                return answer + "\r\n" + tag + " OK done\r\n";
            }
            if (command.starts_with("UID FETCH")) {
                // Header fetches ask for ENVELOPE and flag refreshes don't, so one branch serves
                // both.
                const bool headers = command.find("ENVELOPE") != std::string::npos;
                std::string answer;
                for (const std::uint32_t uid : uidsOf(command)) {
                    // The flag is written in capitals, unlike the usual \Deleted, so the message
                    // is left out only if the case of flags is ignored.
                    const std::string flags = uid == 250 ? "\\DELETED" : "\\Seen";
                    answer += "* " + std::to_string(uid) + " FETCH (UID " + std::to_string(uid) + " FLAGS (" + flags + ")";
                    if (headers) {
                        // The seven NILs stand for from, sender, reply-to, to, cc, bcc and
                        // in-reply-to, between the subject and the message ID. The parser needs
                        // all ten fields in place.
                        answer += " RFC822.SIZE 10 ENVELOPE (\"Mon, 1 Jan 2024 10:00:00 +0000\" \"Subject " +
                                  std::to_string(uid) + "\" NIL NIL NIL NIL NIL NIL NIL \"<m" + std::to_string(uid) +
                                  "@x>\")";
                    }
                    answer += ")\r\n";
                }
                return answer + tag + " OK done\r\n";
            }
            return {};
        };
    }
};

// A cold pass, a warm pass and a pass after a UIDVALIDITY change run on one session, followed by a
// flag refresh that relies on INBOX still being selected.
TEST(AccountSessionSync, WindowCacheAndUIDValidity) {
    asio::io_context context;
    SyncServer fake;
    ScriptedSessionServer& server = fake.server;
    AccountSession session(context.get_executor(), fakeAccount(), fixedPassword(), server.factory());

    auto first = sessiontest::run(context, session.syncMailbox("INBOX", std::nullopt));
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->uidValidity, 7u);
    // The total comes from EXISTS and so includes the deleted message that the list leaves out.
    EXPECT_EQ(first->totalCount, 250);
    // The window covers the newest 200 UIDs, 51 to 250, and is not extended to make up for the one
    // dropped.
    ASSERT_EQ(first->messages.size(), 199u);  // UIDs 51 to 249; 250 is deleted
    EXPECT_EQ(first->messages.front().uid, 249u);  // equal dates: higher UID first
    EXPECT_EQ(first->messages.back().uid, 51u);
    EXPECT_EQ(first->messages.front().subject, "Subject 249");
    EXPECT_EQ(first->messages.front().mailbox, "INBOX");
    EXPECT_EQ(first->messages.front().references, std::vector<std::string>{});
    EXPECT_EQ(server.sent("UID FETCH").size(), 2u);  // headers in chunks of 100

    // Warm: SELECT, UID SEARCH, one flag FETCH of the known messages, and headers only for the
    // one the cache lacks (250, left out as deleted).
    CachedMailbox cached{7, first->messages, {}};
    auto mark = server.commands.size();
    auto warm = sessiontest::run(context, session.syncMailbox("INBOX", cached));
    ASSERT_TRUE(warm.has_value());
    EXPECT_EQ(warm->messages, first->messages);
    ASSERT_EQ(server.commands.size() - mark, 4u);
    // The 199 cached UIDs have no gaps, so they fit in a single range.
    EXPECT_EQ(server.commands[mark + 2].text, "UID FETCH 51:249 (UID FLAGS)");
    EXPECT_TRUE(server.commands[mark + 3].text.starts_with("UID FETCH 250 (UID FLAGS INTERNALDATE"));

    // A new UIDVALIDITY: the cache is ignored and no flag FETCH is sent.
    fake.uidValidity = 8;
    mark = server.commands.size();
    auto reset = sessiontest::run(context, session.syncMailbox("INBOX", cached));
    ASSERT_TRUE(reset.has_value());
    EXPECT_EQ(reset->uidValidity, 8u);
    for (std::size_t index = mark; index < server.commands.size(); ++index) {
        // The closing parenthesis makes the difference: header fetches also begin with "(UID
        // FLAGS" but go on with INTERNALDATE, so they don't match.
        EXPECT_EQ(server.commands[index].text.find("(UID FLAGS)"), std::string::npos);
    }
    EXPECT_EQ(reset->messages.size(), 199u);

    // The flag refresh of known UIDs selects only when needed and chunks by 500.
    std::vector<std::uint32_t> many(1201);
    for (std::uint32_t index = 0; index < many.size(); ++index) many[index] = index + 1;
    mark = server.commands.size();
    auto flags = sessiontest::run(context, session.flags(many, "INBOX"));
    ASSERT_TRUE(flags.has_value());
    // Three fetches and nothing else. A SELECT would make it four, but the sync before this left
    // INBOX selected.
    EXPECT_EQ(server.commands.size() - mark, 3u);
    EXPECT_EQ(flags->at(1), std::vector<std::string>{"\\Seen"});
}

// Spoils the cache in several ways and checks that a warm pass takes the subject and labels from
// it, but the flags and the range of messages from the server.
TEST(AccountSessionSync, WarmPassTakesCachedSummariesWithFreshFlags) {
    asio::io_context context;
    SyncServer fake;
    AccountSession session(context.get_executor(), fakeAccount(), fixedPassword(), fake.server.factory());
    auto first = sessiontest::run(context, session.syncMailbox("INBOX", std::nullopt));
    ASSERT_TRUE(first.has_value());

    // Stale flags and labels everywhere, UID 100 twice (the later entry wins), and UID 10 below
    // the window.
    CachedMailbox cached{7, first->messages, {}};
    for (MessageSummary& summary : cached.messages) {
        summary.flags = {"\\Flagged"};
        summary.labels = std::vector<std::string>{"Work"};
    }
    // The messages run down from UID 249, so index 149 holds UID 249 - 149 = 100.
    MessageSummary earlier = cached.messages[149];
    ASSERT_EQ(earlier.uid, 100u);
    earlier.subject = "earlier copy";
    // Put in front of the whole list, so that the copy with the right subject is the later of the
    // two entries for UID 100.
    cached.messages.insert(cached.messages.begin(), earlier);
    // Starts as a copy of the oldest cached message, UID 51, and becomes UID 10, which the window
    // starting at 51 doesn't reach.
    MessageSummary below = cached.messages.back();
    below.uid = 10;
    cached.messages.push_back(below);

    auto warm = sessiontest::run(context, session.syncMailbox("INBOX", cached));
    ASSERT_TRUE(warm.has_value());
    ASSERT_EQ(warm->messages.size(), 199u);
    for (const MessageSummary& summary : warm->messages) {
        // The server's \Seen replaces the cached \Flagged instead of being added to it.
        EXPECT_EQ(summary.flags, std::vector<std::string>{"\\Seen"}) << summary.uid;
        // Without X-GM-EXT-1 no labels are fetched: the cached ones stay.
        EXPECT_EQ(summary.labels, std::vector<std::string>{"Work"}) << summary.uid;
        EXPECT_NE(summary.uid, 10u);
    }
    EXPECT_EQ(warm->messages[149].uid, 100u);
    // Would read "earlier copy" if the first of the two entries had won.
    EXPECT_EQ(warm->messages[149].subject, "Subject 100");
}

// The fake server matches every message, so the ranges in the FETCH commands show how many of the
// newest matches each search asks for.
TEST(AccountSessionSearch, FetchesOnlyTheNewestMatches) {
    asio::io_context context;
    SyncServer fake;
    ScriptedSessionServer& server = fake.server;
    AccountSession session(context.get_executor(), fakeAccount(), fixedPassword(), server.factory());

    // An attachment filter fetches three times the limit and tests the summaries; \Deleted ones
    // never come back.
    auto withoutAttachments = sessiontest::run(context, session.search(SearchQuery::parse("-has:attachment"), "INBOX", 10));
    ASSERT_TRUE(withoutAttachments.has_value());
    // The attachment filter has no search key of its own; the command carries just the exclusion
    // of deleted messages.
    EXPECT_EQ(server.sent("UID SEARCH").back().text, "UID SEARCH UNDELETED");
    // A limit of 10 gives 30 UIDs, 221 to 250. Without the deleted one 29 remain, and the newest
    // 10 of them are returned, beginning with 249.
    EXPECT_TRUE(server.sent("UID FETCH").back().text.starts_with("UID FETCH 221:250 "));
    ASSERT_EQ(withoutAttachments->size(), 10u);
    EXPECT_EQ(withoutAttachments->front().uid, 249u);
    // The summaries of this server come without a body structure, so none of them shows an
    // attachment and the filter leaves nothing.
    EXPECT_TRUE(sessiontest::run(context, session.search(SearchQuery::parse("has:attachment"), "INBOX", 10)).value().empty());

    auto mark = server.commands.size();
    auto text = sessiontest::run(context, session.searchText("note", "INBOX", 5));
    ASSERT_TRUE(text.has_value());
    EXPECT_TRUE(server.sent("UID FETCH").back().text.starts_with("UID FETCH 246:250 "));
    // A text search fetches just its limit of five, 246 to 250. UID 250 is deleted and no older
    // message takes its place, which leaves four.
    EXPECT_EQ(text->size(), 4u);
    // The two are UID SEARCH and UID FETCH.
    EXPECT_EQ(server.commands.size() - mark, 2u);  // INBOX stayed selected

    mark = server.commands.size();
    // A limit of zero still sends the search, but there is nothing to fetch after it.
    EXPECT_TRUE(sessiontest::run(context, session.searchText("note", "INBOX", 0)).value().empty());
    ASSERT_EQ(server.commands.size() - mark, 1u);
    EXPECT_TRUE(server.commands.back().text.starts_with("UID SEARCH"));
}

// Compares the exact argument lists, so the order of the keys and the place of UNDELETED at the
// end are fixed here too.
TEST(AccountSessionSearch, CriteriaOfTypedQueries) {
    UErrorCode status = U_ZERO_ERROR;
    // The calendar takes ownership of the time zone passed to it, so the pointer must not be
    // deleted here.
    icu::GregorianCalendar calendar(icu::TimeZone::createTimeZone("Europe/Berlin"), status);
    ASSERT_TRUE(U_SUCCESS(status));
    // 2024-03-10 12:00 UTC.
    const Date now = Date(std::chrono::seconds(1710072000));
    // Raw arguments are pieces of IMAP syntax. Words from the query go through astring instead,
    // and a row fails if the two kinds are mixed up.
    const auto raw = [](std::string text) { return IMAPArg::raw(std::move(text)); };
    const auto word = [](std::string text) { return IMAPArg::astring(std::move(text)); };
    // The criteria of a free word. OR is a prefix that takes exactly two keys, so three
    // alternatives need two of them: OR FROM x (OR SUBJECT x TEXT x).
    const auto group = [&](const std::string& value) {
        return std::vector<IMAPArg>{raw("OR FROM"), word(value), raw("OR SUBJECT"), word(value), raw("TEXT"), word(value)};
    };

    struct Row {
        std::string query;
        // nullopt means that the query leaves nothing to ask the server, as with an empty query or
        // one made up of in: and account: alone.
        std::optional<std::vector<IMAPArg>> expected;
    };
    // SINCE includes its own day, so "after:2024-03-05" has to become 6 March. An address in to:
    // is looked for in CC as well. has:attachment adds no key but still yields criteria, unlike
    // in: and account:.
    std::vector<Row> rows{
        {"", std::nullopt},
        {"in:Work account:home", std::nullopt},
        {"from:ann is:unread", std::vector<IMAPArg>{raw("FROM"), word("ann"), raw("UNSEEN"), raw("UNDELETED")}},
        {"to:bob subject:hi", std::vector<IMAPArg>{raw("OR TO"), word("bob"), raw("CC"), word("bob"), raw("SUBJECT"),
                                                   word("hi"), raw("UNDELETED")}},
        {"is:read -is:flagged -is:answered", std::vector<IMAPArg>{raw("SEEN"), raw("UNFLAGGED"), raw("UNANSWERED"),
                                                                  raw("UNDELETED")}},
        {"has:attachment", std::vector<IMAPArg>{raw("UNDELETED")}},
        {"after:2024-03-05", std::vector<IMAPArg>{raw("SINCE 6-Mar-2024"), raw("UNDELETED")}},
    };
    {
        // NOT applies to the one key after it. The nested OR counts as a single key, so one NOT
        // rules out all three places.
        std::vector<IMAPArg> negated{raw("NOT")};
        for (auto& arg : group("spam")) negated.push_back(arg);
        negated.push_back(raw("UNDELETED"));
        rows.push_back({"-spam", negated});
    }
    {
        // Nine words: the ninth is dropped, but its accent still asks for UTF-8.
        std::vector<IMAPArg> nine{raw("CHARSET UTF-8")};
        // Stops at eight, the word limit passed to searchCriteria below.
        for (int index = 1; index <= 8; ++index) {
            for (auto& arg : group("w" + std::to_string(index))) nine.push_back(arg);
        }
        nine.push_back(raw("UNDELETED"));
        rows.push_back({"w1 w2 w3 w4 w5 w6 w7 w8 caf\xC3\xA9", nine});
    }
    for (const auto& row : rows) {
        EXPECT_EQ(AccountSession::searchCriteria(SearchQuery::parse(row.query), 8, calendar, now), row.expected)
            << row.query;
    }
    // No leading zero in the day; the day is the one in the calendar's time zone.
    const Date fifthOfMarch = Date(std::chrono::seconds(1709593200));  // 23:00 UTC on the 4th
    // Berlin is one hour ahead of UTC in early March, so 23:00 UTC on the 4th is midnight at the
    // start of the 5th. A date taken in UTC would read 4-Mar-2024.
    EXPECT_EQ(AccountSession::searchDate(fifthOfMarch, calendar), "5-Mar-2024");
}

// Both calls succeed with an empty list rather than an error, and no connection is opened for
// them.
TEST(AccountSessionSearch, BlankTextOrNoCriteriaSendNothing) {
    asio::io_context context;
    ScriptedSessionServer server;
    AccountSession session(context.get_executor(), fakeAccount(), fixedPassword(), server.factory());
    EXPECT_TRUE(sessiontest::run(context, session.searchText("   ", "INBOX", 10)).value().empty());
    EXPECT_TRUE(sessiontest::run(context, session.search(SearchQuery::parse("in:Work"), "INBOX", 10)).value().empty());
    EXPECT_EQ(server.factoryCalls, 0);
}

// A snippet is made from the first bytes of a body part, so the table is mostly about text that
// breaks off in the middle of something.
TEST(AccountSessionSnippet, DecodingTable) {
    // Has no charset parameter, which is why the Windows-1252 rows use it: their bytes are not
    // valid UTF-8.
    BodyStructure::SinglePart plain;
    plain.type = "text";
    plain.subtype = "plain";
    plain.encoding = "7bit";
    BodyStructure::SinglePart qp = plain;
    qp.encoding = "quoted-printable";
    qp.params["charset"] = "utf-8";
    BodyStructure::SinglePart html = plain;
    html.subtype = "html";
    // Declares UTF-8 and no transfer encoding to undo, so the rows with a split sequence reach the
    // charset step unchanged.
    BodyStructure::SinglePart utf8 = plain;
    utf8.encoding = "8bit";
    utf8.params["charset"] = "utf-8";

    // Each row points to one of the parts above. An incomplete escape or sequence at the end is
    // dropped: "ok=C" becomes "ok". The 2000 x's are cut to 180 characters plus an ellipsis. A
    // final C3 is dropped from UTF-8 text but stays a letter, U+00C3, where the text is
    // Windows-1252.
    struct Row {
        std::string name;
        std::string bytes;
        const BodyStructure::SinglePart* part;
        std::string expected;
    } rows[] = {
        {"dangling escape", "caf=C3=A9 ok=", &qp, "café ok"},
        {"half an escape", "caf=C3=A9 ok=C", &qp, "café ok"},
        {"html", "<html><head><title>T</title></head><body><p>Hello <b>there</b></p></body></html>", &html,
         "Hello there"},
        {"reply", "Sounds good.\r\n\r\nOn Mon, 1 Jan 2024, Ann wrote:\r\n> earlier text\r\n", &plain, "Sounds good."},
        {"quoted first", "> quoted\r\nMine\r\n", &plain, "Mine"},
        {"long line", std::string(2000, 'x'), &plain, std::string(180, 'x') + "\xE2\x80\xA6"},
        // The fetch's cut splitting a UTF-8 sequence leaves the rest UTF-8, not Windows-1252.
        {"cut in a two-byte letter", "Hello Chlo\xC3\xA9 M\xC3\xBCller, caf\xC3", &utf8, "Hello Chlo\u00E9 M\u00FCller, caf"},
        {"cut in a three-byte sign", "5 \xE2\x82\xAC or 6 \xE2\x82", &utf8, "5 \u20AC or 6"},
        {"cut in a four-byte emoji", "ok \xF0\x9F\x91", &utf8, "ok"},
        {"cut in an escape of a letter", "Gr=C3=BC=C3", &qp, "Gr\u00FC"},
        {"whole text", "caf\xC3\xA9", &utf8, "caf\u00E9"},
        {"Windows-1252 stays", "caf\xE9 cr\xE8me br\xFBl\xE9", &plain, "caf\u00E9 cr\u00E8me br\u00FBl\u00E9"},
        {"Windows-1252 ending in a lead byte", "Gr\xFC\xDF \xC3", &plain, "Gr\u00FC\u00DF \u00C3"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(AccountSession::snippet(row.bytes, *row.part), row.expected) << row.name;
    }
}

// The list headers of a fetched summary are trimmed; a blank one counts as absent.
TEST(AccountSessionSync, ListHeadersOfTheFetchedSummary) {
    asio::io_context context;
    ScriptedSessionServer server;
    server.handler = [](const std::string& tag, const std::string& command, ScriptedSessionConnection&) -> std::string {
        if (command.starts_with("SELECT")) return "* 1 EXISTS\r\n* OK [UIDVALIDITY 3] ok\r\n" + tag + " OK done\r\n";
        if (command.starts_with("UID SEARCH")) return "* SEARCH 1\r\n" + tag + " OK done\r\n";
        if (command.starts_with("UID FETCH")) {
            // Three cases in one block: List-Id has spaces on both sides, Precedence holds nothing
            // but a space and a tab, and List-Unsubscribe is folded onto a second line that starts
            // with a space.
            const std::string header =
                "List-Id:   Offers <offers.shop.example>  \r\nPrecedence: \t\r\nList-Unsubscribe: <mailto:u@shop.example>,\r\n"
                " <https://shop.example/u>\r\n\r\n";
            return "* 1 FETCH (UID 1 FLAGS () RFC822.SIZE 10 ENVELOPE (\"Mon, 1 Jan 2024 10:00:00 +0000\" \"Sale\" NIL NIL "
                   "NIL NIL NIL NIL NIL \"<m1@x>\") BODY[HEADER.FIELDS (REFERENCES LIST-ID LIST-UNSUBSCRIBE "
                   "LIST-UNSUBSCRIBE-POST PRECEDENCE AUTO-SUBMITTED)] {" +
                   std::to_string(header.size()) + "}\r\n" + header + ")\r\n" + tag + " OK done\r\n";
        }
        return {};
    };
    AccountSession session(context.get_executor(), fakeAccount(), fixedPassword(), server.factory());
    auto result = sessiontest::run(context, session.syncMailbox("INBOX", std::nullopt));
    ASSERT_TRUE(result.has_value());
    ASSERT_EQ(result->messages.size(), 1u);
    // Checked before the dereference below, which is undefined for an empty optional.
    ASSERT_TRUE(result->messages.front().listInfo.has_value());
    const ListHeaders& list = *result->messages.front().listInfo;
    EXPECT_EQ(list.listID(), "Offers <offers.shop.example>");
    EXPECT_EQ(list.precedence(), std::nullopt);
    ASSERT_TRUE(list.listUnsubscribe().has_value());
    // The two ends are checked separately, so the test doesn't fix what whitespace remains where
    // the line was folded.
    EXPECT_TRUE(list.listUnsubscribe()->starts_with("<mailto:u@shop.example>,"));
    EXPECT_TRUE(list.listUnsubscribe()->ends_with("<https://shop.example/u>"));
}

// A mailbox of 600 messages (or `count`) whose headers carry body structures: odd UIDs plain text
// (snippet section 1), even UIDs mixed with an alternative part (section 1.1).
struct PagingServer {
    ScriptedSessionServer server;
    std::optional<std::string> refuseSnippetsOf;  // a section whose snippet FETCH is refused

    // The handler keeps a pointer to this object, so the server has to stay in place. `count` is
    // copied into it, as the parameter is gone once the constructor returns.
    explicit PagingServer(int count = 600) {
        server.handler = [this, count](const std::string& tag, const std::string& command,
                                       ScriptedSessionConnection&) -> std::string {
            if (command.starts_with("SELECT"))
                return "* " + std::to_string(count) + " EXISTS\r\n* OK [UIDVALIDITY 3] ok\r\n" + tag +
                       " OK done\r\n";
            if (command.starts_with("UID SEARCH")) {
                // "UID SEARCH UID 1:<n> UNDELETED" or "UID SEARCH UNDELETED"
                const auto range = command.find("UID 1:");
                // Skips the 6 characters of "UID 1:", and std::stoi stops at the space after the
                // number: "UID 1:500 UNDELETED" gives 500. Without a range the search covers the
                // whole mailbox.
                const int last = range == std::string::npos ? count : std::stoi(command.substr(range + 6));
                std::string answer = "* SEARCH";
                for (int uid = 1; uid <= last; ++uid) answer += " " + std::to_string(uid);
                return answer + "\r\n" + tag + " OK done\r\n";
            }
            if (!command.starts_with("UID FETCH")) return {};
            const auto open = command.find("BODY.PEEK[");
            // BODY.PEEK[ alone doesn't tell a snippet fetch, because a header fetch can ask for
            // header fields in the same way. The missing ENVELOPE decides it.
            const bool snippets = command.find("ENVELOPE") == std::string::npos && open != std::string::npos;
            // Takes what stands between the brackets: "BODY.PEEK[1.1]" gives "1.1".
            const std::string section = snippets ? command.substr(open + 10, command.find(']', open) - open - 10) : "";
            // An empty optional equals no string, so nothing is refused unless a test sets a
            // section. One NO answers the whole command, with no data before it.
            if (snippets && refuseSnippetsOf == section) return tag + " NO cannot\r\n";
            std::string answer;
            for (const std::uint32_t uid : uidsOf(command)) {
                const std::string id = std::to_string(uid);
                answer += "* " + id + " FETCH (UID " + id;
                if (snippets) {
                    // The text names its UID, which lets the tests notice a snippet attached to
                    // the wrong message.
                    const std::string text = "Text of " + id;
                    answer += " BODY[" + section + "]<0> {" + std::to_string(text.size()) + "}\r\n" + text;
                } else {
                    answer += " FLAGS () RFC822.SIZE 900 ENVELOPE (\"Mon, 1 Jan 2024 10:00:00 +0000\" \"S" + id +
                              "\" NIL NIL NIL NIL NIL NIL NIL \"<m" + id + "@x>\") BODYSTRUCTURE ";
                    const std::string plain = "(\"TEXT\" \"PLAIN\" (\"CHARSET\" \"utf-8\") NIL NIL \"7BIT\" 40 2)";
                    // In the even messages the plain text is the first part of the alternative,
                    // itself the first part of the mixed message, hence section 1.1. Two sections
                    // in every header chunk mean two snippet fetches for it.
                    answer += uid % 2 == 1 ? plain
                                           : "((" + plain + "(\"TEXT\" \"HTML\" (\"CHARSET\" \"utf-8\") NIL NIL \"7BIT\" 90 3) "
                                             "\"ALTERNATIVE\")(\"APPLICATION\" \"PDF\" (\"NAME\" \"a.pdf\") NIL NIL \"BASE64\" 4000) "
                                             "\"MIXED\")";
                }
                answer += ")\r\n";
            }
            return answer + tag + " OK done\r\n";
        };
    }
};

// Measures how often the client had to wait for the server, apart from how many commands it sent.
TEST(AccountSessionPaging, APageTakesThreeRoundTripsWhateverItsChunks) {
    asio::io_context context;
    PagingServer fake;
    AccountSession session(context.get_executor(), fakeAccount(), fixedPassword(), fake.server.factory());
    // Nothing lies below UID 1, so this call brings no messages. It gets the sign-in out of the
    // way, so that its round trips are not counted below.
    ASSERT_TRUE(sessiontest::run(context, session.olderMessages("INBOX", 1, 300)));  // signs in
    const int before = fake.server.connections.at(0)->roundTrips;
    const std::size_t mark = fake.server.commands.size();

    // The UID given is an upper bound that is itself left out: 300 messages before 501 are 201 to
    // 500.
    auto page = sessiontest::run(context, session.olderMessages("INBOX", 501, 300));
    ASSERT_TRUE(page);
    ASSERT_EQ(page->messages.size(), 300u);  // UIDs 201 to 500
    // UIDs 1 to 200 are still older than this page.
    EXPECT_TRUE(page->hasMore);
    // UID 500 is even and 201 odd, so the first and last message cover both snippet sections.
    EXPECT_EQ(page->messages.front().snippet, "Text of 500");
    EXPECT_EQ(page->messages.back().snippet, "Text of 201");
    // SELECT with UID SEARCH, three header FETCHes together, and each header chunk's two snippet
    // FETCHes (one per section) as soon as its headers are in: eleven commands in three round
    // trips, one after another they took eleven.
    EXPECT_EQ(fake.server.commands.size() - mark, 11u);
    EXPECT_EQ(fake.server.connections.at(0)->roundTrips - before, 3);
    EXPECT_EQ(fake.server.factoryCalls, 1);
}

// A long page keeps only a few header FETCHes out at once: each chunk's snippets go out as its
// headers are in, beside the next header FETCH, and every message still gets its snippet.
TEST(AccountSessionPaging, ALongPageKeepsAFewHeaderFetchesOutAndGetsEverySnippet) {
    asio::io_context context;
    PagingServer fake(1500);
    AccountSession session(context.get_executor(), fakeAccount(), fixedPassword(), fake.server.factory());
    const std::size_t mark = fake.server.commands.size();
    auto page = sessiontest::run(context, session.olderMessages("INBOX", 1501, 1500));
    ASSERT_TRUE(page);
    ASSERT_EQ(page->messages.size(), 1500u);
    // The assertion ends the test at the first wrong snippet instead of reporting up to 1500 of
    // them.
    for (const MessageSummary& message : page->messages)
        ASSERT_EQ(message.snippet, "Text of " + std::to_string(message.uid));

    // Fifteen header chunks, two snippet FETCHes each.
    std::vector<bool> isHeader;
    for (std::size_t i = mark; i < fake.server.commands.size(); ++i) {
        const std::string& command = fake.server.commands[i].text;
        if (command.find("UID FETCH") == std::string::npos) continue;
        isHeader.push_back(command.find("ENVELOPE") != std::string::npos);
    }
    // 1500 messages in chunks of 100 give 15 header fetches, and 15 times 2 snippet fetches make
    // 30 more.
    ASSERT_EQ(isHeader.size(), 45u);
    EXPECT_EQ(std::count(isHeader.begin(), isHeader.end(), true), 15);
    // Eight header FETCHes first; the ninth follows the first chunk's answer.
    EXPECT_EQ(std::count(isHeader.begin(), isHeader.begin() + 8, true), 8);
    // Index 9 is the tenth fetch. It has to be for snippets, which it would not be if all the
    // header fetches went out first. The ninth, at index 8, is not checked.
    EXPECT_FALSE(isHeader[9]);
}

// Several commands are out at once when one is refused, and the answers to the others still arrive
// after it.
TEST(AccountSessionPaging, ARefusedFetchOfTheBatchFailsThePageAndKeepsTheConnectionInStep) {
    asio::io_context context;
    PagingServer fake;
    // Refuses the snippets of the odd UIDs, while those of the even ones in section 1.1 are still
    // answered.
    fake.refuseSnippetsOf = "1";
    AccountSession session(context.get_executor(), fakeAccount(), fixedPassword(), fake.server.factory());
    auto refused = sessiontest::run(context, session.olderMessages("INBOX", 501, 300));
    ASSERT_FALSE(refused);
    const MailError* error = sessiontest::mailError(refused.error());
    ASSERT_NE(error, nullptr);
    // The error carries the server's status and text without the command's tag.
    EXPECT_EQ(*error, MailError::commandFailed("UID FETCH", "NO cannot"));

    // The same connection answers the next page: every completion of the batch was read.
    fake.refuseSnippetsOf.reset();
    // Asks for the same page again. An answer left unread from the refused batch would now be
    // taken for the answer to one of these commands.
    auto page = sessiontest::run(context, session.olderMessages("INBOX", 501, 300));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->messages.size(), 300u);
    EXPECT_EQ(page->messages.front().snippet, "Text of 500");
    // Still one connection after both calls, so the second page didn't succeed merely by
    // reconnecting.
    EXPECT_EQ(fake.server.factoryCalls, 1);
}

}  // namespace
}  // namespace corvane
