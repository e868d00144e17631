// Mailbox and message commands against a scripted server, and the pure rules beside them (UID
// sets, the flag filter).
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "Protocols/FolderCountPlan.h"
#include "Protocols/UIDSet.h"
#include "Protocols/tests/IMAPClientTestSupport.h"

namespace corvane {
namespace {

using testing::expectMailError;
using testing::run;
using testing::ScriptedClient;

// Replies are queued before the call that reads them. One client serves the whole test, so tags go
// on counting and sent[n] belongs to tag n + 1.
TEST(IMAPClientMailboxes, ListAndListWithStatus) {
    ScriptedClient s;
    s.transport->reply("A0001 OK nothing\r\n");
    const auto none = run(s.client.list("", "Nope*"));
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
    EXPECT_EQ(s.transport->sent[0], "A0001 LIST \"\" \"Nope*\"\r\n");

    s.transport->reply("* LIST (\\HasNoChildren \\Sent) \"/\" \"Sent\"\r\n* OK noise\r\n"
                       "* LIST () \"/\" \"Entw&APw-rfe\"\r\nA0002 OK\r\n");
    const auto listed = run(s.client.list("", "*"));
    ASSERT_TRUE(listed);
    ASSERT_EQ(listed->size(), 2U);
    EXPECT_EQ((*listed)[0].attributes, (std::vector<std::string>{"\\HasNoChildren", "\\Sent"}));
    EXPECT_EQ((*listed)[1].rawName, "Entw&APw-rfe");
    // rawName stays in modified UTF-7 as received, and name() decodes it: &APw- becomes ü.
    EXPECT_EQ((*listed)[1].name(), "Entw\xC3\xBCrfe");

    // The key for inbox is folded to INBOX. Other has a STATUS but no LIST line and still appears
    // among the statuses, with 0 for the UNSEEN and UIDNEXT it lacks.
    s.transport->reply("* LIST () \"/\" inbox\r\n* STATUS inbox (MESSAGES 3 UNSEEN 1 UIDNEXT 9)\r\n"
                       "* STATUS Other (MESSAGES 5)\r\nA0003 OK\r\n");
    const auto counted = run(s.client.listWithStatus("", "*"));
    ASSERT_TRUE(counted);
    EXPECT_EQ(s.transport->sent[2], "A0003 LIST \"\" \"*\" RETURN (STATUS (MESSAGES UNSEEN UIDNEXT))\r\n");
    EXPECT_EQ(counted->listings.size(), 1U);
    EXPECT_EQ(counted->statuses.at("INBOX"), (MailboxStatusInfo{3, 1, 9}));
    EXPECT_EQ(counted->statuses.at("Other"), (MailboxStatusInfo{5, 0, 0}));
}

TEST(IMAPClientMailboxes, Status) {
    ScriptedClient s;
    s.transport->reply("* STATUS Elsewhere (MESSAGES 1 UNSEEN 1 UIDNEXT 2)\r\n"
                       "* STATUS \"My \\\"box\\\"\" (MESSAGES 12 UNSEEN 3)\r\nA0001 OK\r\n");
    const auto first = run(s.client.status("My \"box\""));
    EXPECT_EQ(s.transport->sent[0], "A0001 STATUS \"My \\\"box\\\"\" (MESSAGES UNSEEN UIDNEXT)\r\n");
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, (MailboxStatusInfo{1, 1, 2}));  // the first STATUS answers

    // 4294967296 is 2^32, one more than 32 bits hold. It becomes 0 without costing the counts
    // beside it.
    s.transport->reply("* STATUS x (MESSAGES 12 UNSEEN 3 UIDNEXT 4294967296)\r\nA0002 OK\r\n");
    EXPECT_EQ(*run(s.client.status("x")), (MailboxStatusInfo{12, 3, 0}));

    // Success without a STATUS line is an error, so a missing answer can't pass for an empty
    // mailbox.
    s.transport->reply("A0003 OK\r\n");
    EXPECT_EQ(expectMailError(run(s.client.status("x"))), MailError::protocolError("STATUS returned no data"));
}

TEST(IMAPClientMailboxes, SelectAndExamine) {
    ScriptedClient s;
    // Repeated FLAGS and EXISTS replace the earlier ones, leaving 5 messages and \Answered \Seen.
    // UIDVALIDITY and UIDNEXT are read from untagged status lines, NO included; the 99 in the
    // tagged completion doesn't replace 17, and PERMANENTFLAGS doesn't change the flags.
    s.transport->reply("* FLAGS (\\Seen)\r\n* 2 EXISTS\r\n* FLAGS (\\Answered \\Seen)\r\n* 5 EXISTS\r\n"
                       "* OK [UIDVALIDITY 17] ok\r\n* NO [UIDNEXT 42] odd but read\r\n"
                       "* OK [PERMANENTFLAGS (\\Seen \\*)] ok\r\nA0001 OK [READ-WRITE] [UIDVALIDITY 99] done\r\n");
    const auto selected = run(s.client.select("INBOX"));
    ASSERT_TRUE(selected);
    EXPECT_EQ(*selected, (SelectInfo{5, 17, 42, {"\\Answered", "\\Seen"}}));
    EXPECT_EQ(s.client.selectedMailbox(), "INBOX");

    // EXAMINE fills in the message count and UIDVALIDITY; UIDNEXT stays 0 and the flags empty
    // although the server sent both. It also clears the selected mailbox, because the server has
    // left INBOX and holds Archive open read-only.
    s.transport->reply("* FLAGS (\\Seen)\r\n* 8 EXISTS\r\n* OK [UIDVALIDITY 3] ok\r\n* OK [UIDNEXT 10] ok\r\n"
                       "A0002 OK [READ-ONLY] done\r\n");
    const auto examined = run(s.client.examine("Archive"));
    ASSERT_TRUE(examined);
    EXPECT_EQ(*examined, (SelectInfo{8, 3, 0, {}}));
    EXPECT_FALSE(s.client.selectedMailbox());

    // A missing number, 2^32, text and two numbers leave UIDVALIDITY at 0 while the SELECT itself
    // succeeds.
    for (const std::string code : {"UIDVALIDITY", "UIDVALIDITY 4294967296", "UIDVALIDITY x", "UIDVALIDITY 1 2"}) {
        ScriptedClient t;
        t.transport->reply("* OK [" + code + "] ok\r\nA0001 OK\r\n");
        EXPECT_EQ(run(t.client.select("INBOX"))->uidValidity, 0U) << code;
    }

    // A mailbox is selected first so that the failing SELECT has something to clear: after a
    // refused SELECT no mailbox is open on the server.
    s.transport->reply("* FLAGS ()\r\nA0003 OK\r\n");
    ASSERT_TRUE(run(s.client.select("INBOX")));
    s.transport->reply("A0004 NO [NONEXISTENT] Mailbox doesn't exist\r\n");
    EXPECT_FALSE(run(s.client.select("INBOX")));
    EXPECT_FALSE(s.client.selectedMailbox());
}

TEST(IMAPClientMailboxes, SelectInfoEqualityAndHashCoverEveryField) {
    const SelectInfo base{5, 17, 42, {"\\Answered", "\\Seen"}};
    const std::hash<SelectInfo> hash;
    EXPECT_EQ(base, SelectInfo(base));
    EXPECT_EQ(hash(base), hash(SelectInfo(base)));
    // The last two entries hold the same values in another order, flags reversed and 5 and 17
    // swapped, which a hash that merely adds up its fields would miss.
    const SelectInfo differing[] = {
        {6, 17, 42, {"\\Answered", "\\Seen"}},
        {5, 18, 42, {"\\Answered", "\\Seen"}},
        {5, 17, 43, {"\\Answered", "\\Seen"}},
        {5, 17, 42, {"\\Answered"}},
        {5, 17, 42, {"\\Seen", "\\Answered"}},
        {17, 5, 42, {"\\Answered", "\\Seen"}},
    };
    for (const SelectInfo& other : differing) {
        EXPECT_NE(base, other);
        EXPECT_NE(hash(base), hash(other)) << other.exists << " " << other.uidValidity << " " << other.uidNext;
    }
}

TEST(UIDSet, Text) {
    struct Case {
        std::vector<std::uint32_t> uids;
        std::string text;
    };
    constexpr std::uint32_t top = std::numeric_limits<std::uint32_t>::max();
    // Input is sorted and repeats are dropped, then neighbours join: 1, 3, 4, 5, 9, 10 gives
    // 1,3:5,9:10. Adding one to the largest value wraps to 0, so a test for neighbours must not
    // link 4294967295 with 0.
    const std::vector<Case> cases = {
        {{5, 3, 4, 9, 9, 10, 1}, "1,3:5,9:10"},
        {{42}, "42"},
        {{}, ""},
        {{top, top - 1, 0}, "0,4294967294:4294967295"},
        {{top, 7}, "7,4294967295"},
    };
    for (const Case& c : cases) EXPECT_EQ(UIDSet(c.uids).text(), c.text);
}

TEST(IMAPClientMessages, SanitizedFlags) {
    // The limit is 256 characters after the backslash; with one more the flag is dropped. Refused
    // flags vanish without an error, and the rest keep their order.
    const std::string longest = "\\" + std::string(256, 'a');
    const std::vector<std::string> input = {"\\Seen", "$Forwarded", "has space", "\\", "\\\\Seen", longest,
                                            longest + "a", "", "a(b", "x]", "caf\xC3\xA9", "a\r\nb", "Junk"};
    EXPECT_EQ(IMAPClient::sanitizedFlags(input),
              (std::vector<std::string>{"\\Seen", "$Forwarded", longest, "Junk"}));
}

// An empty UID set can't be written in a command, so these calls answer without the server. A
// store whose flags are all filtered out ends the same way.
TEST(IMAPClientMessages, EmptyOrInvalidInputsSendNothing) {
    ScriptedClient s;
    s.offer("MOVE UIDPLUS");
    EXPECT_TRUE(run(s.client.uidFetch({}, "(UID FLAGS)"))->empty());
    EXPECT_TRUE(run(s.client.uidStore({}, true, {"\\Seen"})));
    EXPECT_TRUE(run(s.client.uidStore({1}, true, {"bad flag", "\\\\"})));
    EXPECT_EQ(*run(s.client.uidMove({}, "Archive")), RemovalOutcome::removed);
    EXPECT_EQ(*run(s.client.uidExpunge({})), RemovalOutcome::removed);
    EXPECT_TRUE(s.transport->sent.empty());
}

TEST(IMAPClientMessages, SearchFetchAndStore) {
    ScriptedClient s;
    s.offer("CHARSET");
    s.transport->reply("+ go ahead\r\n");
    s.transport->reply("* SEARCH 7 3\r\n* SEARCH 5\r\n* SEARCH\r\nA0001 OK\r\n");
    const auto found = run(s.client.uidSearch(std::vector<IMAPArg>{
        IMAPArg::raw("CHARSET UTF-8 SUBJECT"), IMAPArg::astring("gr\xC3\xBC\xC3\x9F" "e\r\nA2 DELETE INBOX")}));
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, (std::vector<std::uint32_t>{3, 5, 7}));
    // 24 bytes: 7 for grüße, 2 for the line break and 15 for the rest. The announced count makes
    // the break part of the search text and not the start of another command.
    EXPECT_EQ(s.transport->sent[0], "A0001 UID SEARCH CHARSET UTF-8 SUBJECT {24}\r\n");
    EXPECT_EQ(s.transport->sent[1], "gr\xC3\xBC\xC3\x9F" "e\r\nA2 DELETE INBOX");
    EXPECT_EQ(s.transport->sent[2], "\r\n");

    // The record without a UID is dropped, since nothing in it names its message by UID; UID 99 is
    // kept although it wasn't asked for.
    s.transport->reply("* 1 FETCH (UID 4 FLAGS (\\Seen))\r\n* 2 FETCH (FLAGS ())\r\n"
                       "* 3 FETCH (UID 99 FLAGS ())\r\nA0002 OK\r\n");
    const auto fetched = run(s.client.uidFetch({4, 5}, "(UID FLAGS)"));
    ASSERT_TRUE(fetched);
    ASSERT_EQ(fetched->size(), 2U);
    EXPECT_EQ((*fetched)[0].uid, 4U);
    EXPECT_EQ((*fetched)[1].uid, 99U);
    EXPECT_EQ(s.transport->sent[3], "A0002 UID FETCH 4:5 (UID FLAGS)\r\n");

    s.transport->reply("A0003 OK\r\nA0004 OK\r\n");
    ASSERT_TRUE(run(s.client.uidStore({3, 1, 2}, true, {"\\Seen", "two words", "$Label"})));
    ASSERT_TRUE(run(s.client.uidStore({8}, false, {"\\Flagged"})));
    EXPECT_EQ(s.transport->sent[4], "A0003 UID STORE 1:3 +FLAGS.SILENT (\\Seen $Label)\r\n");
    EXPECT_EQ(s.transport->sent[5], "A0004 UID STORE 8 -FLAGS.SILENT (\\Flagged)\r\n");
    // Searching, fetching and setting or clearing flags can be repeated with the same end state,
    // so none of them leaves the mark.
    EXPECT_FALSE(s.client.sentNonIdempotentCommand());
}

TEST(IMAPClientMessages, MoveAndItsFallbacks) {
    struct Case {
        std::string capabilities;
        std::vector<std::string> sent;
        RemovalOutcome outcome;
        bool nonIdempotent;
    };
    // The capabilities choose the path: one UID MOVE; copy, mark \Deleted and UID EXPUNGE; or copy
    // and mark. The last stops there because a plain EXPUNGE would also remove other messages
    // marked \Deleted, hence markedDeleted. Repeating a COPY makes a second copy, so the two paths
    // with COPY set the non-idempotent mark.
    const std::vector<Case> cases = {
        {"MOVE UIDPLUS", {"A0001 UID MOVE 1:2 \"Ar\\\"chive\"\r\n"}, RemovalOutcome::removed, false},
        {"UIDPLUS",
         {"A0001 UID COPY 1:2 \"Ar\\\"chive\"\r\n", "A0002 UID STORE 1:2 +FLAGS.SILENT (\\Deleted)\r\n",
          "A0003 UID EXPUNGE 1:2\r\n"},
         RemovalOutcome::removed,
         true},
        {"IMAP4rev1",
         {"A0001 UID COPY 1:2 \"Ar\\\"chive\"\r\n", "A0002 UID STORE 1:2 +FLAGS.SILENT (\\Deleted)\r\n"},
         RemovalOutcome::markedDeleted,
         true},
    };
    for (const Case& c : cases) {
        ScriptedClient s;
        s.offer(c.capabilities);
        s.transport->reply("A0001 OK\r\nA0002 OK\r\nA0003 OK\r\n");
        const auto moved = run(s.client.uidMove({2, 1}, "Ar\"chive"));
        ASSERT_TRUE(moved) << c.capabilities;
        EXPECT_EQ(*moved, c.outcome) << c.capabilities;
        EXPECT_EQ(s.transport->sent, c.sent) << c.capabilities;
        EXPECT_EQ(s.client.sentNonIdempotentCommand(), c.nonIdempotent) << c.capabilities;
    }

    ScriptedClient refused;
    refused.transport->reply("A0001 NO [TRYCREATE] No such mailbox\r\n");
    EXPECT_EQ(expectMailError(run(refused.client.uidMove({1}, "Gone"))),
              MailError::commandFailed("UID COPY", "NO [TRYCREATE] No such mailbox"));
    // After a refused COPY nothing may be marked \Deleted, or the message could be lost without a
    // copy. The non-idempotent mark is set even so.
    EXPECT_EQ(refused.transport->sent.size(), 1U);
    EXPECT_TRUE(refused.client.sentNonIdempotentCommand());

    ScriptedClient expungeWithout;
    EXPECT_EQ(*run(expungeWithout.client.uidExpunge({4})), RemovalOutcome::markedDeleted);
    EXPECT_TRUE(expungeWithout.transport->sent.empty());
}

TEST(IMAPClientMessages, AppendReadsAppendUID) {
    struct Case {
        std::string completion;
        std::optional<std::uint32_t> uid;
    };
    // The second number is the new message's UID. A missing one, a value over 32 bits or a set
    // gives no UID, but the append still counts as done.
    const std::vector<Case> cases = {
        {"A0001 OK [APPENDUID 7 42] Append completed\r\n", 42},
        {"A0001 OK [appenduid 7 4294967295] ok\r\n", 4294967295U},
        {"A0001 OK Append completed\r\n", std::nullopt},
        {"A0001 OK [APPENDUID 7] odd\r\n", std::nullopt},
        {"A0001 OK [APPENDUID 7 4294967296] too big\r\n", std::nullopt},
        {"A0001 OK [APPENDUID 7 1:3] a set\r\n", std::nullopt},
    };
    for (const Case& c : cases) {
        ScriptedClient s;
        s.offer("LITERAL+");
        s.transport->reply(c.completion);
        const auto appended = run(s.client.append("Sent", {"\\Seen", "bad flag"}, "Subject: x\r\n\r\nhi\r\n"));
        ASSERT_TRUE(appended) << c.completion;
        EXPECT_EQ(*appended, c.uid) << c.completion;
        // 18 is 10 for the header line, 4 for two line breaks, 2 for hi and 2 for its break. The
        // extra break after the payload ends the command line.
        EXPECT_EQ(s.transport->sent[0], "A0001 APPEND \"Sent\" (\\Seen) {18+}\r\nSubject: x\r\n\r\nhi\r\n\r\n");
        EXPECT_TRUE(s.client.sentNonIdempotentCommand());
    }

    ScriptedClient refused;
    // Without LITERAL+ the payload waits for the go-ahead. The mark outlives the refusal until
    // resetNonIdempotentMark().
    refused.transport->reply("+ go\r\nA0001 NO [OVERQUOTA] Quota exceeded\r\n");
    EXPECT_FALSE(run(refused.client.append("Sent", {}, "x")));
    EXPECT_EQ(refused.transport->sent[0], "A0001 APPEND \"Sent\" {1}\r\n");
    EXPECT_TRUE(refused.client.sentNonIdempotentCommand());
    refused.client.resetNonIdempotentMark();
    EXPECT_FALSE(refused.client.sentNonIdempotentCommand());
}

}  // namespace
}  // namespace corvane
