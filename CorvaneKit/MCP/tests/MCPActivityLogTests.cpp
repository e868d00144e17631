/*
 * Checks how the actions of AI apps are recorded: text is cleaned when an entry is made, the entry
 * goes into a log of limited size, and the log gives it back as lists, JSON or tab-separated text.
 * Cleaning happens in MCPActivityEntry::make, so a field assigned later keeps its raw text. The
 * limit applies on construction and on insert but not on decoding. The log tests work on one log
 * step by step, and their expectations rest on the inserts before them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>

#include "MCP/MCPActivityLog.h"
#include "MCP/MCPAuditText.h"

namespace corvane {
namespace {

using Outcome = MCPActivityEntry::Outcome;
const Date kT0 = *iso8601::parse("2026-03-01T09:30:05Z");
const Uuid kAccount = *Uuid::parse("E621E1F8-C36C-495A-93FC-0C247A3E6E5F");

// The second goes into both the date and the summary, so a text such as "Listed 699" shows where
// an entry belongs in time. Ids are random, so two entries for the same second still differ.
MCPActivityEntry entry(int second, Outcome outcome = Outcome::read) {
    return MCPActivityEntry::make(Uuid::random(), kT0 + std::chrono::seconds(second), "App", "list_messages",
                                  "Listed " + std::to_string(second), outcome, std::nullopt, std::nullopt,
                                  std::nullopt, std::nullopt);
}

TEST(MCPAuditText, CleansHidesAndCuts) {
    const std::string x159(159, 'x');
    // A run of tabs or line breaks becomes one space, while two plain spaces stay two; zero-width
    // and direction marks vanish without leaving a space. Text over 160 characters is cut to 159
    // plus the ellipsis, which makes 160 again. The code is hidden even though its label stands on
    // the line above it.
    const struct {
        std::string input;
        std::string expected;
    } cases[] = {
        {"a\tb\r\n\nc  d", "a b c  d"},
        {" \x01\x02 \u2028 ", ""},
        {"In\u200Bvis\u202Eible", "Invisible"},
        {std::string(160, 'y'), std::string(160, 'y')},
        {std::string(161, 'y'), std::string(159, 'y') + "…"},
        {"  " + x159 + "é\n", x159 + "é"},  // 160 characters once trimmed
        {x159 + "e\u0301z", x159 + "…"},    // characters, not scalars: 161 of them
        {"Open https://example.com/login now\nYour code:\n482913 ok",
         "Open [sign-in link hidden] now Your code: [code hidden] ok"},
    };
    for (const auto& c : cases) EXPECT_EQ(MCPAuditText::clean(c.input), c.expected) << c.input;
}

TEST(MCPActivityEntry, MakeCleansClientAndSummaryOnly) {
    const auto e =
        MCPActivityEntry::make(Uuid::random(), kT0, "\x01 \x02", "to\tol", std::string(170, 's'),
                               Outcome::done, std::nullopt, "key\tx", "pathOnly", MCPScope::organize);
    // Control characters and spaces are all this client name had, so nothing is left of it.
    EXPECT_EQ(e.client, "");
    EXPECT_EQ(e.summary, std::string(159, 's') + "…");
    // The tool name keeps its tab here; tsvExport replaces it when it writes the columns.
    EXPECT_EQ(e.tool, "to\tol");
    EXPECT_EQ(e.clientKey, "key\tx");
    EXPECT_FALSE(e.canUndo());
}

TEST(MCPActivityEntry, CanUndoOnlyADoneChangeWithUndo) {
    const MCPUndoAction undo{MCPUndoAction::Draft{kAccount, "<a@b>"}};
    // With an undo action attached, only done passes. An entry already marked undone doesn't, so a
    // change can't be taken back twice.
    for (const Outcome outcome : {Outcome::read, Outcome::done, Outcome::denied, Outcome::failed,
                                  Outcome::cancelled, Outcome::undone}) {
        MCPActivityEntry e = entry(0, outcome);
        EXPECT_FALSE(e.canUndo());
        e.undo = undo;
        EXPECT_EQ(e.canUndo(), outcome == Outcome::done);
    }
}

TEST(MCPActivityEntry, JsonRoundTripsAndRefusals) {
    MCPActivityEntry e = entry(0, Outcome::done);
    // Fields without a value are left out instead of being written as null, and the keys come in
    // alphabetical order.
    EXPECT_EQ(*encodeJson(e), R"({"client":"App","date":"2026-03-01T09:30:05Z","id":")" + e.id.string() +
                                  R"(","outcome":"done","summary":"Listed 0","tool":"list_messages"})");
    // The three kinds of undo action go through the same entry in turn. The uid 4294967295 is the
    // largest 32-bit value and has to come back unchanged.
    for (const MCPUndoAction& undo :
         {MCPUndoAction{MCPUndoAction::Move{kAccount, "INBOX", "Archive", {"<1@x>", "<2@x>"}}},
          MCPUndoAction{MCPUndoAction::Flag{kAccount, "INBOX", {1, 4294967295u}, "\\Seen", true}},
          MCPUndoAction{MCPUndoAction::Draft{kAccount, "<d@x>"}}}) {
        e.undo = undo;
        e.clientKey = "k";
        e.clientTrust = "pathOnly";
        e.scope = MCPScope::organize;
        const auto back = decodeJson<MCPActivityEntry>(*encodeJson(e));
        ASSERT_TRUE(back.has_value()) << *encodeJson(e);
        EXPECT_EQ(*back, e);
    }

    const std::string head = R"({"id":"e621e1f8-c36c-495a-93fc-0c247a3e6e5f","date":"2026-03-01T09:30:05Z",)"
                             R"("client":"A","tool":"t","summary":"s",)";
    // When reading, an explicit null counts as an absent field, although writing doesn't produce
    // one.
    const auto nullScope =
        decodeJson<MCPActivityEntry>(head + R"("outcome":"read","scope":null,"undo":null})");
    ASSERT_TRUE(nullScope.has_value());
    EXPECT_EQ(nullScope->scope, std::nullopt);
    EXPECT_EQ(nullScope->id, kAccount);
    // An unknown outcome or scope name fails the whole entry; it isn't dropped or replaced by a
    // default.
    EXPECT_FALSE(decodeJson<MCPActivityEntry>(head + R"("outcome":"refused"})").has_value());
    EXPECT_FALSE(decodeJson<MCPActivityEntry>(head + R"("outcome":"read","scope":"admin"})").has_value());

    const std::string draft =
        R"("draft":{"accountID":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","messageID":"m"})";
    // An undo action is an object with exactly one known key. An unknown key beside it is ignored,
    // but two known keys, or none, fail with the key count error.
    const auto oneCase = decodeJson<MCPUndoAction>("{" + draft + R"(,"other":1})");
    ASSERT_TRUE(oneCase.has_value());
    EXPECT_EQ(*oneCase, (MCPUndoAction{MCPUndoAction::Draft{kAccount, "m"}}));
    for (const std::string& bad : {"{" + draft + R"(,"move":{}})", std::string(R"({"other":{}})")}) {
        const auto failed = decodeJson<MCPUndoAction>(bad);
        ASSERT_FALSE(failed.has_value());
        EXPECT_EQ(failed.error().reason, kJsonInvalidCaseKeyCount);
    }
    // A uid can't be negative, so -1 is refused and doesn't wrap round to a large number.
    EXPECT_FALSE(
        decodeJson<MCPUndoAction>(
            R"({"flag":{"accountID":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","mailbox":"I","uids":[-1],"flag":"f","on":true}})")
            .has_value());
}

TEST(MCPActivityLog, OrderLimitAndUndo) {
    std::vector<MCPActivityEntry> many;
    for (int i = 0; i < 700; ++i) many.push_back(entry(i));
    std::shuffle(many.begin(), many.end(), std::mt19937(7));
    // The constructor sorts by date, newest first, and then cuts: of seconds 0 to 699 the newest
    // 500 stay, which are 699 down to 200.
    MCPActivityLog log(many);
    ASSERT_EQ(log.entries().size(), 500u);
    EXPECT_EQ(log.entries().front().summary, "Listed 699");
    EXPECT_EQ(log.entries().back().summary, "Listed 200");

    // Equal dates keep their given order.
    MCPActivityEntry a = entry(5), b = entry(5);
    a.summary = "a";
    b.summary = "b";
    // The sorted order is a, b, entry(1), so b at index 1 means that a still stands before it.
    EXPECT_EQ(MCPActivityLog({entry(1), a, b}).entries()[1].summary, "b");

    // The log is full, so this insert pushes out the oldest entry, second 200, and 201 becomes the
    // last.
    log.insert(entry(1000, Outcome::done));
    EXPECT_EQ(log.entries().size(), 500u);
    EXPECT_EQ(log.entries().back().summary, "Listed 201");

    // A decoded log holds what its file holds; the first insert brings it down to 500.
    std::string json = R"({"entries":[)";
    for (int i = 0; i < 600; ++i) json += (i ? "," : "") + *encodeJson(entry(i));
    auto decoded = decodeJson<MCPActivityLog>(json + "]}");
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->entries().size(), 600u);
    // insert puts an entry at the front whatever its date; second -1 is older than all the others
    // here. Decoding kept the file's order, oldest first, so the 601 entries are cut at the end
    // and -1 and 0 to 498 remain. Nothing is sorted again on this path.
    decoded->insert(entry(-1));
    EXPECT_EQ(decoded->entries().size(), 500u);
    EXPECT_EQ(decoded->entries()[1].summary, "Listed 0");
    EXPECT_EQ(decoded->entries().back().summary, "Listed 498");
    EXPECT_FALSE(decodeJson<MCPActivityLog>("{}").has_value());

    MCPActivityEntry done = entry(2000, Outcome::done);
    done.undo = MCPUndoAction{MCPUndoAction::Draft{kAccount, "<d@x>"}};
    log.insert(done);
    const MCPActivityLog before = log;
    // An id that isn't in the log changes nothing.
    log.markUndone(Uuid::random());
    EXPECT_EQ(log, before);
    log.markUndone(done.id);
    ASSERT_NE(log.entry(done.id), nullptr);
    EXPECT_EQ(log.entry(done.id)->outcome, Outcome::undone);
    // Marking changes the outcome and keeps the undo action in the entry; canUndo turns false
    // through the outcome alone.
    EXPECT_EQ(log.entry(done.id)->undo, done.undo);
    EXPECT_FALSE(log.entry(done.id)->canUndo());
    log.removeAll();
    EXPECT_TRUE(log.entries().empty());
}

TEST(MCPActivityLog, FiltersAndTabSeparatedExport) {
    MCPActivityLog log;
    // An empty log still exports the header row, and no line break follows the last row.
    EXPECT_EQ(log.tsvExport(), "date\tapp\tidentity\ttool\tscope\toutcome\tsummary");

    log.insert(entry(0, Outcome::read));
    MCPActivityEntry refused = entry(1, Outcome::denied);
    refused.tool = "connect\tion";
    refused.clientKey = "sha256:ab|path:/usr/bin/ai";
    refused.scope = MCPScope::send;
    log.insert(refused);
    MCPActivityEntry fromFile = entry(2, Outcome::failed);
    fromFile.summary = "line\nbreak";  // read from a file: not cleaned again
    log.insert(fromFile);

    // Two of the three entries count as changes although none has the outcome done; refusals holds
    // the denied one alone.
    EXPECT_EQ(log.changes().size(), 2u);
    ASSERT_EQ(log.refusals().size(), 1u);
    EXPECT_EQ(log.refusals()[0].id, refused.id);
    // Rows come newest first. A missing identity or scope is written as a hyphen, and the tab in
    // the tool name becomes a space, since a real tab would start another column.
    EXPECT_EQ(log.tsvExport(),
              "date\tapp\tidentity\ttool\tscope\toutcome\tsummary\n"
              "2026-03-01T09:30:07Z\tApp\t-\tlist_messages\t-\tfailed\tline\nbreak\n"
              "2026-03-01T09:30:06Z\tApp\tsha256:ab|path:/usr/bin/ai\tconnect ion\tsend\tdenied\tListed 1\n"
              "2026-03-01T09:30:05Z\tApp\t-\tlist_messages\t-\tread\tListed 0");
}

}  // namespace
}  // namespace corvane
