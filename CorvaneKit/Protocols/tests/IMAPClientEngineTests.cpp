// The IMAP command engine and sign-in against a scripted server: tags, argument encoding,
// literals and their go-ahead, completions, BYE, capabilities, the transcript, greetings,
// STARTTLS and the sign-in mechanisms with their refusals.
#include <gtest/gtest.h>

#include "Protocols/MailCredential.h"
#include "Protocols/tests/IMAPClientTestSupport.h"
#include "Protocols/XOAUTH2.h"
#include "Support/Base64Strict.h"

namespace corvane {
namespace {

using testing::expectMailError;
using testing::run;
using testing::ScriptedClient;

// A bare braced list has no type of its own; naming the vector here keeps the nested lists in
// command() and pipeline() calls unambiguous to read.
std::vector<IMAPArg> args(std::initializer_list<IMAPArg> list) { return std::vector<IMAPArg>(list); }

// The transcript takes the tag and the command's name, which may be two words (UID FETCH), and
// leaves out arguments such as the user name and password of LOGIN.
TEST(IMAPClientEngine, TagsCountUpAndTheTranscriptShowsOnlyTagAndCommandName) {
    ScriptedClient s;
    s.offer("IMAP4rev1 IDLE");
    s.transport->reply("A0001 OK done\r\n");
    // The CAPABILITY code in the completion matters for the numbering: without it login() would
    // ask with a CAPABILITY command of its own, and the later tags would move up by one.
    s.transport->reply("A0002 OK [CAPABILITY IMAP4rev1 IDLE] logged in\r\n");
    s.transport->reply("A0003 OK fetched\r\n");
    // The EXISTS after the go-ahead ends the idling with IdleChange::messages, and the tagged
    // completion is read as part of idle(). Ending it uses no tag and adds no line to the
    // transcript.
    s.transport->reply("+ idling\r\n* 4 EXISTS\r\nA0004 OK done\r\n");
    s.transport->reply("A0005 OK bye\r\n");

    ASSERT_TRUE(run(s.client.command(args({IMAPArg::raw("NOOP")}))));
    ASSERT_TRUE(run(s.client.login("alice@example.test", "s3cr\"et")));
    ASSERT_TRUE(run(s.client.command(args({IMAPArg::raw("UID FETCH 1:5 (FLAGS)")}))));
    ASSERT_EQ(run(s.client.idle([] { return false; })), IdleChange::messages);
    // Blanks around the raw text don't reach the transcript, where the name is LOGOUT alone.
    ASSERT_TRUE(run(s.client.command(args({IMAPArg::raw("  LOGOUT  ")}))));

    EXPECT_EQ(s.transcript, (std::vector<std::string>{"C: A0001 NOOP", "C: A0002 LOGIN", "C: A0003 UID FETCH",
                                                      "C: A0004 IDLE", "C: A0005 LOGOUT"}));
    EXPECT_EQ(s.transport->sent[1], "A0002 LOGIN \"alice@example.test\" \"s3cr\\\"et\"\r\n");
    EXPECT_EQ(s.client.tagCounter(), 5);
}

TEST(IMAPClientEngine, AStringsAreQuotedOrSentAsLiterals) {
    struct Case {
        std::string text;
        std::string wire;
    };
    // Printable ASCII goes out quoted, with quotes and backslashes escaped, and the empty string
    // as "". Non-ASCII, line breaks and NUL can't stand in a quoted string and become literals.
    // Their counts are bytes: the umlaut takes two, so the third-last text has 9 bytes for 8
    // letters.
    const std::vector<Case> cases = {
        {"", "A0001 SELECT \"\"\r\n"},
        {"plain", "A0001 SELECT \"plain\"\r\n"},
        {"a \"b\" \\c", "A0001 SELECT \"a \\\"b\\\" \\\\c\"\r\n"},
        {"Entw\xC3\xBC" "rfe", "A0001 SELECT {9}\r\n"},  // waits: no LITERAL+
        {"two\r\nlines", "A0001 SELECT {10}\r\n"},
        {std::string("nul\0x", 5), "A0001 SELECT {5}\r\n"},
    };
    for (const Case& c : cases) {
        ScriptedClient s;
        // For the literal cases this completion arrives where a go-ahead is awaited, so those
        // commands fail before their payload. The result is ignored because the first write is
        // what counts here.
        s.transport->reply("A0001 OK done\r\n");
        (void)run(s.client.command(args({IMAPArg::raw("SELECT"), IMAPArg::astring(c.text)})));
        ASSERT_FALSE(s.transport->sent.empty());
        EXPECT_EQ(s.transport->sent[0], c.wire) << c.text;
    }
}

TEST(IMAPClientEngine, LiteralsFollowLiteralPlusAndLiteralMinus) {
    struct Case {
        std::string capabilities;
        bool astring;
        std::size_t size;
        bool nonSynchronising;
    };
    // A literal may skip the wait at any size tried under LITERAL+, and up to 4096 bytes under
    // LITERAL-; 4097 has to wait. A string argument that turns into a literal keeps to the 4096
    // limit even under LITERAL+, which is why 5000 bytes go both ways in the first two entries.
    const std::vector<Case> cases = {
        {"LITERAL+", false, 5000, true},  {"LITERAL+", true, 5000, false}, {"LITERAL+", true, 4096, true},
        {"LITERAL-", false, 4096, true},  {"LITERAL-", false, 4097, false}, {"IMAP4rev1", false, 10, false},
    };
    for (const Case& c : cases) {
        ScriptedClient s;
        s.offer(c.capabilities);
        // The byte 0x80 isn't ASCII, so the string argument can't be quoted and takes the literal
        // path as well.
        const std::string payload(c.size, '\x80');
        // A go-ahead is queued just where the client waits for one; anywhere else it would be a
        // continuation that nobody asked for.
        if (!c.nonSynchronising) s.transport->reply("+ go ahead\r\n");
        s.transport->reply("A0001 OK stored\r\n");
        const IMAPArg argument = c.astring ? IMAPArg::astring(payload) : IMAPArg::literal(payload);
        ASSERT_TRUE(run(s.client.command(args({IMAPArg::raw("APPEND"), IMAPArg::astring("INBOX"), argument}))));
        const std::string size = std::to_string(c.size);
        const std::string label = c.capabilities + " " + size + (c.astring ? " astring" : " literal");
        if (c.nonSynchronising) {
            ASSERT_EQ(s.transport->sent.size(), 1U) << label;
            EXPECT_EQ(s.transport->sent[0], "A0001 APPEND \"INBOX\" {" + size + "+}\r\n" + payload + "\r\n") << label;
        } else {
            // Announcement, then a read (the go-ahead), then the payload and the line's end.
            ASSERT_EQ(s.transport->events.size(), 5U) << label;
            // The event log mixes writes (C:) and reads (S:), so it proves that the payload
            // followed the go-ahead, which the list of writes alone couldn't. The fifth event is
            // the read of the completion.
            EXPECT_EQ(s.transport->events[0], "C:A0001 APPEND \"INBOX\" {" + size + "}\r\n") << label;
            EXPECT_EQ(s.transport->events[1], "S:+ go ahead\r\n") << label;
            EXPECT_EQ(s.transport->events[2], "C:" + payload) << label;
            EXPECT_EQ(s.transport->events[3], "C:\r\n") << label;
        }
    }
}

TEST(IMAPClientEngine, ArgumentsAfterASynchronisingLiteralContinueTheLine) {
    ScriptedClient s;
    s.transport->reply("+ ok\r\n");
    s.transport->reply("+ ok\r\n");
    s.transport->reply("A0001 OK done\r\n");
    ASSERT_TRUE(run(s.client.command(args({IMAPArg::raw("RENAME"), IMAPArg::literal("a"), IMAPArg::astring("b\xC3\xA9"),
                                           IMAPArg::raw("X")}))));
    // After a literal the command line goes on with a blank and the next argument, up to the next
    // announcement. The second literal is announced as 3 bytes, since é takes two. The line break
    // that ends the command comes once, after X.
    EXPECT_EQ(s.transport->sent,
              (std::vector<std::string>{"A0001 RENAME {1}\r\n", "a", " {3}\r\n", "b\xC3\xA9", " X\r\n"}));
}

TEST(IMAPClientEngine, ListsHoldQuotedStringsAndLiterals) {
    ScriptedClient s;
    s.transport->reply("+ ok\r\n");
    s.transport->reply("A0001 OK done\r\n");
    ASSERT_TRUE(run(s.client.command(args({IMAPArg::raw("STORE 1 +X"),
                                           IMAPArg::list({IMAPArg::astring("a b"), IMAPArg::astring("b\xC3\xA9"),
                                                          IMAPArg::list({}), IMAPArg::raw("Z")})}))));
    // A literal inside a list interrupts the parentheses: the list opens before the announcement
    // and closes after the payload. The two quoted or raw members stay in the surrounding text,
    // and the empty list is written as ().
    EXPECT_EQ(s.transport->sent,
              (std::vector<std::string>{"A0001 STORE 1 +X (\"a b\" {3}\r\n", "b\xC3\xA9", " () Z)\r\n"}));
}

TEST(IMAPClientEngine, ARefusedLiteralFailsWithoutSendingThePayload) {
    ScriptedClient s;
    // Two finished commands move the counter on, so the refusal has to be matched by the tag A0003
    // and not by a fixed one.
    s.transport->reply("A0001 OK\r\nA0002 OK\r\n");
    ASSERT_TRUE(run(s.client.noop()));
    ASSERT_TRUE(run(s.client.noop()));
    // The untagged line comes before the refusal and must not be taken for the go-ahead. The
    // client keeps reading until a continuation or its own tag arrives.
    s.transport->reply("* OK still here\r\nA0003 NO [TOOBIG] too big\r\n");
    const auto result = run(s.client.command(args({IMAPArg::raw("APPEND"), IMAPArg::astring("INBOX"),
                                                   IMAPArg::literal(std::string(100, 'x'))}),
                                             false));
    // The error names the command and carries the status and text. The response code TOOBIG isn't
    // part of it here, whereas a refusal of a fully sent command keeps its code.
    EXPECT_EQ(expectMailError(result), MailError::commandFailed("APPEND", "NO too big"));
    EXPECT_EQ(s.transport->sent.back(), "A0003 APPEND \"INBOX\" {100}\r\n");
    // Passing false above declares the command non-idempotent. The mark is set once the command
    // has begun, even though its payload stayed behind.
    EXPECT_TRUE(s.client.sentNonIdempotentCommand());
}

TEST(IMAPClientEngine, FailedCompletionsCarryStatusCodeAndText) {
    struct Case {
        std::string completion;
        std::string response;
    };
    const std::vector<Case> cases = {
        {"A0001 NO [TRYCREATE] No such mailbox\r\n", "NO [TRYCREATE] No such mailbox"},
        {"A0001 BAD Unknown command\r\n", "BAD Unknown command"},
    };
    for (const Case& c : cases) {
        ScriptedClient s;
        s.transport->reply(c.completion);
        // The error's command name is cut from the raw text: UID COPY 1:3 is reported as UID COPY,
        // without the message set or the mailbox.
        const auto result = run(s.client.command(args({IMAPArg::raw("UID COPY 1:3"), IMAPArg::astring("Gone")})));
        EXPECT_EQ(expectMailError(result), MailError::commandFailed("UID COPY", c.response));
    }
}

TEST(IMAPClientEngine, CapabilitiesComeFromCodesAndUntaggedResponsesWhichWin) {
    ScriptedClient s;
    // OLD is there to show replacement: a new list takes the place of the known one and isn't
    // merged into it. Names are stored in upper case, so idle becomes IDLE.
    s.offer("OLD");
    s.transport->reply("A0001 OK [CAPABILITY IMAP4rev1 idle] done\r\n");
    ASSERT_TRUE(run(s.client.noop()));
    EXPECT_EQ(s.client.capabilities(), (std::set<std::string>{"IMAP4REV1", "IDLE"}));

    // Both sources arrive with one command. The untagged list wins over the code in the
    // completion, so MOVE is kept and IDLE is not, and the refusal of the command doesn't undo it.
    s.transport->reply("* CAPABILITY IMAP4rev1 Move\r\nA0002 NO [CAPABILITY IMAP4rev1 IDLE] refused\r\n");
    EXPECT_FALSE(run(s.client.noop()));
    EXPECT_EQ(s.client.capabilities(), (std::set<std::string>{"IMAP4REV1", "MOVE"}));
    EXPECT_TRUE(s.client.supports("move"));

    // The word must be exactly CAPABILITY; matching a prefix would replace the list with Y and
    // lose MOVE.
    s.client.absorbCapabilities("CAPABILITYX Y");  // not the capability code
    EXPECT_TRUE(s.client.supports("MOVE"));
}

TEST(IMAPClientEngine, ByeEndsEveryCommandButLogout) {
    ScriptedClient s;
    // No tagged completion follows a BYE, so waiting for one would end in a lost connection and
    // hide the server's reason. The text after BYE goes into the error.
    s.transport->reply("* 3 EXISTS\r\n* BYE Shutting down\r\n");
    const auto selected = run(s.client.select("INBOX"));
    EXPECT_EQ(expectMailError(selected), MailError::protocolError("Server closed session: Shutting down"));

    ScriptedClient t;
    // For LOGOUT the BYE is the expected answer. It stays in the result as an ordinary status
    // response, and the client reads on to the completion.
    t.transport->reply("* BYE Logging out\r\nA0001 OK done\r\n");
    const auto result = run(t.client.command(args({IMAPArg::raw("LOGOUT")})));
    ASSERT_TRUE(result);
    ASSERT_EQ(result->untagged.size(), 1U);
    EXPECT_TRUE(result->untagged[0].is<UntaggedResponse::Status>());
}

TEST(IMAPClientEngine, StrayTagsAreIgnoredAndUnhandledContinuationsCancelled) {
    ScriptedClient s;
    s.transport->reply("A0001 OK\r\n");
    ASSERT_TRUE(run(s.client.noop()));
    // The late A0001 belongs to the finished command and must not complete A0002, whose text is
    // checked below. The continuation answers nothing the client sent, so it is cancelled with a
    // lone "*", which frees a server that waits for a line.
    s.transport->reply("A0001 NO late\r\n+ what now\r\n* 1 RECENT\r\nA0002 OK done\r\n");
    const auto result = run(s.client.command(args({IMAPArg::raw("CHECK")})));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->text, "done");
    EXPECT_EQ(result->untagged.size(), 1U);
    EXPECT_EQ(s.transport->sent.back(), "*\r\n");
}

// Pipelined commands: all written before the first response is read, completions matched by
// tag whatever their order, every completion read even after a refusal.
TEST(IMAPClientPipeline, WritesEveryCommandBeforeReadingAndMatchesCompletionsByTag) {
    ScriptedClient s;
    // A0002 completes before A0001, yet the results come back in the order of the commands.
    s.transport->reply("* 1 FETCH (UID 5 FLAGS (\\Seen))\r\n* 3 RECENT\r\nA0002 OK second\r\n");
    s.transport->reply("* 2 FETCH (UID 6 FLAGS ())\r\nA0001 OK first\r\nA0003 OK third\r\n");
    std::vector<std::uint32_t> uids;
    const auto result = run(s.client.pipeline(
        {args({IMAPArg::raw("UID FETCH 5 (FLAGS)")}), args({IMAPArg::raw("NOOP")}), args({IMAPArg::raw("CHECK")})},
        [&uids](UntaggedResponse& untagged) {
            // True means the sink has taken the response, and it no longer appears in a result.
            // The FETCH records are collected here; RECENT is refused and stays.
            const auto* fetch = untagged.as<FetchResponse>();
            if (fetch == nullptr) return false;
            uids.push_back(*fetch->uid);
            return true;
        }));
    ASSERT_TRUE(result);
    // One write holding the three commands came before the first read.
    ASSERT_GE(s.transport->events.size(), 1U);
    // A single write is possible because none of the three commands has a literal that must wait
    // for the server.
    EXPECT_EQ(s.transport->events[0], "C:A0001 UID FETCH 5 (FLAGS)\r\nA0002 NOOP\r\nA0003 CHECK\r\n");
    EXPECT_EQ(s.transport->sent.size(), 1U);
    EXPECT_EQ(s.transcript, (std::vector<std::string>{"C: A0001 UID FETCH", "C: A0002 NOOP", "C: A0003 CHECK"}));
    ASSERT_EQ(result->size(), 3U);
    EXPECT_EQ((*result)[0].text, "first");
    EXPECT_EQ((*result)[1].text, "second");
    EXPECT_EQ((*result)[2].text, "third");
    // What the sink left goes to the oldest command still running.
    EXPECT_EQ((*result)[0].untagged.size(), 1U);
    // RECENT came while the first command was still running, so it is found in result 0 although
    // A0002 was the next to complete.
    EXPECT_EQ(uids, (std::vector<std::uint32_t>{5, 6}));
}

TEST(IMAPClientPipeline, ARefusalIsTheResultOnceEveryCompletionIsRead) {
    ScriptedClient s;
    // The first refusal decides the error; the BAD for A0003 comes later and doesn't replace it.
    s.transport->reply("A0001 OK one\r\nA0002 NO [TRYCREATE] two\r\n");
    s.transport->reply("A0003 BAD three\r\n");
    s.transport->reply("A0004 OK next\r\n");
    const auto result = run(s.client.pipeline(
        {args({IMAPArg::raw("NOOP")}), args({IMAPArg::raw("UID COPY 1")}), args({IMAPArg::raw("CHECK")})}));
    EXPECT_EQ(expectMailError(result), MailError::commandFailed("UID COPY", "NO [TRYCREATE] two"));
    // The batch's last completion was read with it: the next command reads its own.
    const auto next = run(s.client.noop());
    EXPECT_TRUE(next);
    // Two reads for the batch and one for the NOOP. Had the batch stopped at A0002, the NOOP would
    // have found A0003 first.
    EXPECT_EQ(s.transport->receives, 3);
}

TEST(IMAPClientPipeline, ByeAndTheGoAheadOfALiteral) {
    ScriptedClient s;
    // One command has completed when the BYE arrives, but the batch as a whole fails, since the
    // second can no longer be answered.
    s.transport->reply("A0001 OK\r\n* BYE going away\r\n");
    const auto ended = run(s.client.pipeline({args({IMAPArg::raw("NOOP")}), args({IMAPArg::raw("NOOP")})}));
    EXPECT_EQ(expectMailError(ended), MailError::protocolError("Server closed session: going away"));

    // Without LITERAL+ a literal waits for the go-ahead, so the batch goes one command at a time.
    ScriptedClient t;
    t.transport->reply("+ go\r\n");
    t.transport->reply("A0001 OK\r\n");
    t.transport->reply("A0002 OK\r\n");
    const auto sequential = run(t.client.pipeline(
        {args({IMAPArg::raw("APPEND"), IMAPArg::astring("INBOX"), IMAPArg::literal("hi")}), args({IMAPArg::raw("NOOP")})}));
    ASSERT_TRUE(sequential);
    // The NOOP is written after the completion of the APPEND has been read. Writing it earlier
    // would put it where the server expects the two bytes of the literal.
    EXPECT_EQ(t.transport->events, (std::vector<std::string>{"C:A0001 APPEND \"INBOX\" {2}\r\n", "S:+ go\r\n", "C:hi",
                                                             "C:\r\n", "S:A0001 OK\r\n", "C:A0002 NOOP\r\n",
                                                             "S:A0002 OK\r\n"}));

    // A raw argument with a line break stops the whole batch before anything is sent.
    ScriptedClient u;
    // The bad argument is in the second command, and the valid NOOP before it isn't sent either:
    // the batch is checked as a whole before the first write.
    const auto refused = run(u.client.pipeline({args({IMAPArg::raw("NOOP")}), args({IMAPArg::raw("X\r\nY")})}));
    EXPECT_TRUE(expectMailError(refused).is<MailError::ProtocolError>());
    EXPECT_TRUE(u.transport->sent.empty());
}

TEST(IMAPClientPipeline, FollowUpsJoinTheBatchAsTheirCommandCompletes) {
    ScriptedClient s;
    // Both completions arrive in one read; the follow-up of the first goes out before the second
    // is taken up, and its completion is read with the batch.
    s.transport->reply("A0001 OK one\r\nA0002 OK two\r\n");
    s.transport->reply("* 4 FETCH (UID 9 FLAGS ())\r\nA0003 OK three\r\n");
    std::vector<std::size_t> completed;
    const auto result = run(s.client.pipeline(
        {args({IMAPArg::raw("NOOP")}), args({IMAPArg::raw("CHECK")})}, {},
        [&completed](std::size_t index) {
            completed.push_back(index);
            std::vector<std::vector<IMAPArg>> more;
            if (index == 0) more.push_back(args({IMAPArg::raw("UID FETCH 9 (FLAGS)")}));
            return more;
        }));
    ASSERT_TRUE(result);
    ASSERT_EQ(result->size(), 3U);
    EXPECT_EQ((*result)[2].text, "three");
    EXPECT_EQ((*result)[2].untagged.size(), 1U);
    EXPECT_EQ(completed, (std::vector<std::size_t>{0, 1, 2}));
    // The follow-up stands between the two reads: it is written when A0001 is handled, and the
    // second read brings its FETCH record and completion.
    EXPECT_EQ(s.transport->events,
              (std::vector<std::string>{"C:A0001 NOOP\r\nA0002 CHECK\r\n", "S:A0001 OK one\r\nA0002 OK two\r\n",
                                        "C:A0003 UID FETCH 9 (FLAGS)\r\n", "S:* 4 FETCH (UID 9 FLAGS ())\r\nA0003 OK three\r\n"}));
}

TEST(IMAPClientPipeline, SelectAndSearchTakeOneRoundTrip) {
    ScriptedClient s;
    // EXISTS and UIDVALIDITY arrive before A0001 completes and belong to the SELECT; the SEARCH
    // line comes after it and belongs to the second command. The UIDs are returned in ascending
    // order.
    s.transport->reply("* 12 EXISTS\r\n* OK [UIDVALIDITY 77] ok\r\nA0001 OK [READ-WRITE] selected\r\n* SEARCH 5 3 9\r\nA0002 OK done\r\n");
    const auto found = run(s.client.selectAndSearch("Sent Items", {IMAPArg::raw("UNDELETED")}));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->first.exists, 12);
    EXPECT_EQ(found->first.uidValidity, 77U);
    EXPECT_EQ(found->second, (std::vector<std::uint32_t>{3, 5, 9}));
    EXPECT_EQ(s.client.selectedMailbox(), "Sent Items");
    EXPECT_EQ(s.transport->sent, (std::vector<std::string>{"A0001 SELECT \"Sent Items\"\r\nA0002 UID SEARCH UNDELETED\r\n"}));

    // A refused SELECT is the failure; the search refused after it is read past.
    s.transport->reply("A0003 NO [NONEXISTENT] no such mailbox\r\nA0004 BAD no mailbox selected\r\n");
    const auto refused = run(s.client.selectAndSearch("Gone", {IMAPArg::raw("ALL")}));
    EXPECT_EQ(expectMailError(refused), MailError::commandFailed("SELECT", "NO [NONEXISTENT] no such mailbox"));
    // Sent Items was selected until now. A refused SELECT leaves no mailbox open, so the old name
    // must go.
    EXPECT_FALSE(s.client.selectedMailbox());
    // An empty script shows that the BAD for A0004 was consumed and can't be met by the next
    // command.
    EXPECT_TRUE(s.transport->script.empty());
}

// Raw text goes out unescaped, so a line break in it would end the command and let the rest run as
// a command of its own. The NUL text needs its length of 3 because a C string would end at the
// NUL.
TEST(IMAPClientEngine, ARawArgumentWithALineBreakIsNeverSent) {
    for (const std::string& bad : {std::string("UID SEARCH ALL\r\nA9 DELETE INBOX"), std::string("X\nY"),
                                  std::string("X\0Y", 3)}) {
        ScriptedClient s;
        const auto result = run(s.client.command(args({IMAPArg::raw("UID SEARCH"), IMAPArg::raw(bad)})));
        EXPECT_TRUE(expectMailError(result).is<MailError::ProtocolError>());
        // Inside a list as well.
        const auto nested = run(
            s.client.command(args({IMAPArg::raw("STORE 1"), IMAPArg::list({IMAPArg::list({IMAPArg::raw(bad)})})})));
        // The check descends through lists within lists, here two levels deep.
        EXPECT_TRUE(expectMailError(nested).is<MailError::ProtocolError>());
        EXPECT_TRUE(s.transport->sent.empty());
        // An empty transcript shows that the check comes before the command is recorded, not just
        // before it is written.
        EXPECT_TRUE(s.transcript.empty());
    }
}

TEST(IMAPClientEngine, ReadFailuresPassThrough) {
    // With no reply queued, the scripted transport reports the connection as closed.
    ScriptedClient closed;
    EXPECT_EQ(expectMailError(run(closed.client.noop())), MailError::connectionClosed());

    ScriptedClient timedOut;
    timedOut.transport->fail(MailError::timeout());
    EXPECT_EQ(expectMailError(run(timedOut.client.noop())), MailError::timeout());

    ScriptedClient garbled;
    garbled.transport->reply("A0001 MAYBE\r\n");
    const auto result = run(garbled.client.noop());
    // A line that can't be parsed comes back as IMAPParseError, a separate alternative of the
    // client's error type, so it can be told from the connection and protocol failures in
    // MailError.
    ASSERT_FALSE(result);
    EXPECT_TRUE(std::holds_alternative<IMAPParseError>(result.error()));
}

// Where the caller asked for it, an untagged response in a FETCH answer that the parser can't read
// is left out and counted, and the command goes on; anywhere else (a tagged line, another
// command, a caller that did not ask) it still fails the read.
TEST(IMAPClientEngine, AnUnreadableResponseCostsAFetchOnlyItself) {
    // The quoted string in the ENVELOPE is never closed before the line ends, which makes this one
    // response unreadable while the lines around it are fine.
    const std::string unreadable = "* 2 FETCH (UID 8 ENVELOPE (NIL \"broken\r\n";
    struct Case {
        const char* name;
        std::vector<std::string> script;
        bool fetch;  // UID FETCH, else NOOP
        bool skips;  // the caller asked for unreadable responses to be left out
        bool succeeds;
        std::size_t unreadableCount;
    };
    // The second entry splits its completion as well, so leaving out a response must not lose the
    // position in the stream. A0001 MAYBE is tagged: skipping it would leave the command without a
    // completion, so it fails even where skipping is on.
    const std::vector<Case> cases{
        {"in a FETCH answer", {"* 1 FETCH (UID 7 FLAGS ())\r\n" + unreadable + "* 3 FETCH (UID 9 FLAGS ())\r\nA0001 OK done\r\n"},
         true, true, true, 1},
        {"two in a FETCH answer, split across reads", {unreadable, unreadable + "A0001 OK", " done\r\n"}, true, true,
         true, 2},
        {"an unreadable tagged completion of a FETCH", {"A0001 MAYBE\r\n"}, true, true, false, 0},
        {"in the answer to another command", {unreadable + "A0001 OK done\r\n"}, false, true, false, 0},
        {"in a FETCH whose caller did not ask", {unreadable + "A0001 OK done\r\n"}, true, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedClient s;
        for (const std::string& chunk : c.script) s.transport->reply(chunk);
        // Skipping is a setting of the client, but it takes effect for FETCH answers alone, as the
        // NOOP entry shows.
        s.client.setSkipsUnreadableFetchResponses(c.skips);
        if (c.fetch) {
            const auto fetched = run(s.client.uidFetch({7, 8, 9}, "(UID FLAGS)"));
            EXPECT_EQ(fetched.has_value(), c.succeeds);
            // The records before and after the unreadable one, UIDs 7 and 9, must both survive.
            // The entry with two unreadable responses has no readable record.
            if (fetched && c.unreadableCount == 1) {
                ASSERT_EQ(fetched->size(), 2U);
                EXPECT_EQ((*fetched)[1].uid, 9U);
            }
        } else {
            const auto nooped = run(s.client.noop());
            EXPECT_EQ(nooped.has_value(), c.succeeds);
            if (!nooped) {
                EXPECT_TRUE(std::holds_alternative<IMAPParseError>(nooped.error()));
            }
        }
        EXPECT_EQ(s.client.unreadableResponses(), c.unreadableCount);
        // The last unreadable response is kept exactly when one was counted, so a read that failed
        // outright leaves neither trace.
        EXPECT_EQ(s.client.lastUnreadableResponse().has_value(), c.unreadableCount > 0);
    }
}

TEST(IMAPClientEngine, ResponsesSplitAcrossChunksAndLiteralsAreReassembled) {
    ScriptedClient s;
    // The breaks fall inside the 5-byte literal ("he", "llo") and inside the tag ("A00", "01").
    // BODY[] has an empty section name, so the whole message is stored under the empty key.
    s.transport->reply("* 1 FETCH (UID 7 BODY[] {5}\r\nhe");
    s.transport->reply("llo)\r\nA00");
    s.transport->reply("01 OK done\r\n");
    const auto fetched = run(s.client.uidFetch({7}, "(UID BODY.PEEK[])"));
    ASSERT_TRUE(fetched);
    ASSERT_EQ(fetched->size(), 1U);
    EXPECT_EQ((*fetched)[0].sections.at(""), "hello");
}

TEST(IMAPClientEngine, ALiteralPastTheBoundIsRefusedWhenAnnouncedUnlessAFetchAskedForIt) {
    // The operation's failure, if any.
    using Operation = std::function<std::optional<IMAPClientError>(IMAPClient&)>;
    // These wrappers reduce operations with different result types to their error, so one table
    // can hold them.
    const Operation idle = [](IMAPClient& client) -> std::optional<IMAPClientError> {
        auto result = run(client.idle([] { return false; }));
        if (result) return std::nullopt;
        return result.error();
    };
    const Operation noop = [](IMAPClient& client) -> std::optional<IMAPClientError> {
        auto result = run(client.noop());
        if (result) return std::nullopt;
        return result.error();
    };
    const Operation greeting = [](IMAPClient& client) -> std::optional<IMAPClientError> {
        auto result = run(client.start());
        if (result) return std::nullopt;
        return result.error();
    };
    const Operation fetch = [](IMAPClient& client) -> std::optional<IMAPClientError> {
        auto result = run(client.uidFetch({7}, "(UID BODY.PEEK[])"));
        if (result) return std::nullopt;
        return result.error();
    };
    // The returned function outlives this call, so it holds its own copy of the commands. The
    // batch is built anew on each run because pipeline() takes it by move.
    const auto pipelined = [](std::vector<std::string> commands) -> Operation {
        return [commands](IMAPClient& client) -> std::optional<IMAPClientError> {
            std::vector<std::vector<IMAPArg>> batch;
            for (const std::string& command : commands) batch.push_back(args({IMAPArg::raw(command)}));
            auto result = run(client.pipeline(std::move(batch)));
            if (result) return std::nullopt;
            return result.error();
        };
    };
    // These three differ in whether a FETCH is in the batch and whether it is still running when
    // the large literal is announced, since that decides if the bound applies.
    const Operation selectAndSearch = pipelined({"SELECT INBOX", "UID SEARCH ALL"});
    const Operation selectAndFetch = pipelined({"SELECT INBOX", "UID FETCH 7 (UID BODY.PEEK[])"});
    const Operation fetchAndNoop = pipelined({"UID FETCH 7 (UID BODY.PEEK[])", "NOOP"});
    // The bound is inclusive: 1048576 bytes are read for a mailbox name, 1048577 are refused.
    constexpr auto bound = static_cast<std::size_t>(IMAPClient::unaskedLiteralBytes);
    const std::string atBound(bound, 'x');
    // Seven literals at the bound fit, the eighth takes the response past its own bound.
    std::string eight = "* 1 FETCH (";
    // A to G give the seven literals, 7 * 1048576 = 7340032 bytes, none too large by itself. H is
    // announced without data, because the refusal has to come from the announcement.
    for (char name = 'A'; name < 'H'; ++name) eight += std::string(1, name) + " {1048576}\r\n" + atBound + " ";
    eight += "H {1048576}\r\n";

    struct Case {
        const char* name;
        Operation operation;
        std::string before;   // the go-ahead for IDLE
        std::string response;
        std::optional<std::string> refusal;  // the parse error, none when the response is read
    };
    // A FETCH lifts the bound just while it runs: the same 2097152 bytes are read in answer to a
    // FETCH and refused during NOOP, in the greeting, in a batch without a FETCH and after the
    // pipelined FETCH has completed.
    const std::vector<Case> cases = {
        {"a message's worth while idling", idle, "+ idling\r\n", "* 1 FETCH (BODY[] {268435456}\r\n",
         "literal too large (268435456 bytes)"},
        {"one byte past the bound while idling", idle, "+ idling\r\n", "* 1 FETCH (BODY[] {1048577}\r\n",
         "literal too large (1048577 bytes)"},
        {"many literals in one response while idling", idle, "+ idling\r\n", eight, "response too large"},
        {"a literal in the greeting", greeting, "", "* OK {2097152}\r\n", "literal too large (2097152 bytes)"},
        {"an unsolicited FETCH during NOOP", noop, "", "* 3 FETCH (BODY[] {2097152}\r\n",
         "literal too large (2097152 bytes)"},
        {"a mailbox name at the bound", noop, "", "* LIST () \"/\" {1048576}\r\n" + atBound + "\r\nA0001 OK\r\n",
         std::nullopt},
        {"the message data a FETCH asked for", fetch, "",
         "* 1 FETCH (UID 7 BODY[] {2097152}\r\n" + std::string(2 * bound, 'm') + ")\r\nA0001 OK\r\n", std::nullopt},
        {"an unsolicited FETCH during pipelined commands without a FETCH", selectAndSearch, "",
         "* 3 FETCH (BODY[] {2097152}\r\n", "literal too large (2097152 bytes)"},
        {"the message data a pipelined FETCH asked for", selectAndFetch, "",
         "A0001 OK\r\n* 1 FETCH (UID 7 BODY[] {2097152}\r\n" + std::string(2 * bound, 'm') + ")\r\nA0002 OK\r\n",
         std::nullopt},
        {"a literal after the pipelined FETCH completed", fetchAndNoop, "",
         "* 1 FETCH (UID 7 BODY[] {2}\r\nhi)\r\nA0001 OK\r\n* 3 FETCH (BODY[] {2097152}\r\n",
         "literal too large (2097152 bytes)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedClient s;
        s.offer("IDLE");
        if (!c.before.empty()) s.transport->reply(c.before);
        s.transport->reply(c.response);
        // What a server would send next: never read after a refusal.
        for (int i = 0; i < 4; ++i) s.transport->reply(std::string(64 * 1024, 'y'));
        // IDLE uses one read for its go-ahead; in the other cases the response is the first thing
        // read.
        const int receivesBefore = c.before.empty() ? 0 : 1;

        const auto failure = c.operation(s.client);
        if (!c.refusal) {
            EXPECT_EQ(failure, std::nullopt);
            continue;
        }
        ASSERT_TRUE(failure);
        const auto* parse = std::get_if<IMAPParseError>(&*failure);
        ASSERT_NE(parse, nullptr) << descriptionOf(*failure);
        EXPECT_EQ(parse->message, *c.refusal);
        // Refused at the announcement: not one byte of the literal was waited for.
        EXPECT_EQ(s.transport->receives, receivesBefore + 1);
    }
}

TEST(IMAPClientEngine, ASinkTakesUntaggedResponsesInArrivalOrderButNeverABye) {
    // Untagged responses before a literal's go-ahead and after it reach the sink alike; what it
    // refuses stays in the result.
    ScriptedClient s;
    // The first reply ends with the go-ahead, so its two responses are handled while the client
    // still waits to send the literal; the second reply follows the payload.
    s.transport->reply("* 1 EXISTS\r\n* 2 RECENT\r\n+ go ahead\r\n");
    s.transport->reply("* 3 EXISTS\r\n* OK [UNSEEN 4] note\r\nA0001 OK done\r\n");
    std::vector<std::int64_t> taken;
    auto sink = [&taken](UntaggedResponse& response) {
        const auto* exists = response.as<UntaggedResponse::Exists>();
        if (exists == nullptr) return false;
        taken.push_back(exists->count);
        return true;
    };
    const auto result =
        run(s.client.command(args({IMAPArg::raw("X"), IMAPArg::literal("a\r\nb")}), true, {}, sink));
    ASSERT_TRUE(result);
    // EXISTS counts 1 and 3 come from either side of the go-ahead, in order. RECENT and the status
    // line were refused by the sink and are in the result instead.
    EXPECT_EQ(taken, (std::vector<std::int64_t>{1, 3}));
    ASSERT_EQ(result->untagged.size(), 2U);
    EXPECT_TRUE(result->untagged[0].is<UntaggedResponse::Recent>());
    EXPECT_TRUE(result->untagged[1].is<UntaggedResponse::Status>());

    ScriptedClient t;
    t.transport->reply("* 1 EXISTS\r\n* BYE going away\r\nA0001 OK done\r\n");
    // The sink accepts whatever it is given, and the command still fails: a BYE taken by a sink
    // would go unnoticed, and the client would keep waiting on a closed session.
    const auto closed =
        run(t.client.command(args({IMAPArg::raw("NOOP")}), true, {}, [](UntaggedResponse&) { return true; }));
    EXPECT_EQ(expectMailError(closed), MailError::protocolError("Server closed session: going away"));
}

TEST(IMAPClientEngine, FetchedRecordsKeepTheirOrderAmongOtherUntaggedResponses) {
    ScriptedClient s;
    // Between the wanted records stand an EXISTS, a FETCH without a UID and a SEARCH, which are
    // left out. The records keep the order of arrival, 7 before 5, not that of the request, and
    // the missing UID 8 is no error.
    s.transport->reply("* 1 FETCH (UID 7 BODY[] {2}\r\nhi)\r\n* 9 EXISTS\r\n* 2 FETCH (FLAGS (\\Seen))\r\n"
                       "* 3 FETCH (UID 5 RFC822.SIZE 12)\r\n* SEARCH 4\r\nA0001 OK done\r\n");
    const auto fetched = run(s.client.uidFetch({5, 7, 8}, "(UID BODY.PEEK[])"));
    ASSERT_TRUE(fetched);
    ASSERT_EQ(fetched->size(), 2U);
    EXPECT_EQ((*fetched)[0].uid, 7U);
    EXPECT_EQ((*fetched)[0].sections.at(""), "hi");
    EXPECT_EQ((*fetched)[1].uid, 5U);
    EXPECT_EQ((*fetched)[1].size, 12);

    // A server that sends more responses than UIDs asked for loses none of them.
    std::string many;
    // Forty records answer a request for one UID, so the number asked for must not serve as a
    // limit on the results.
    for (int n = 1; n <= 40; ++n) many += "* " + std::to_string(n) + " FETCH (UID " + std::to_string(n) + ")\r\n";
    s.transport->reply(many + "A0002 OK done\r\n");
    const auto more = run(s.client.uidFetch({1}, "(UID)"));
    ASSERT_TRUE(more);
    ASSERT_EQ(more->size(), 40U);
    EXPECT_EQ(more->back().uid, 40U);

    // Handed over one by one: a record may be taken before the command fails, and the failure
    // still comes back.
    s.transport->reply("* 1 FETCH (UID 3)\r\n* 2 FETCH (FLAGS ())\r\nA0003 NO busy\r\n");
    std::vector<std::uint32_t> handed;
    // This form hands records to the callback as they arrive, so the caller may have handled some
    // before it learns of the failure. Reading the UID without a check relies on records without
    // one being held back, as the second line of the reply shows.
    const auto failed = run(s.client.uidFetch({3, 4}, "(UID FLAGS)", [&handed](FetchResponse& response) {
        handed.push_back(*response.uid);
    }));
    EXPECT_TRUE(expectMailError(failed).is<MailError::CommandFailed>());
    EXPECT_EQ(handed, (std::vector<std::uint32_t>{3}));
}

// Quotes, backslashes and tabs can be sent in a quoted string. DEL, bytes above ASCII, CR, LF and
// NUL force a literal.
TEST(IMAPClientEngine, NeedsLiteral) {
    EXPECT_FALSE(IMAPClient::needsLiteral("plain ASCII ~ \"quoted\" \\"));
    EXPECT_FALSE(IMAPClient::needsLiteral(""));
    EXPECT_FALSE(IMAPClient::needsLiteral("tab\there"));
    for (const std::string& text : {std::string("\x7F"), std::string("caf\xC3\xA9"), std::string("a\rb"),
                                   std::string("a\nb"), std::string("a\0b", 3)}) {
        EXPECT_TRUE(IMAPClient::needsLiteral(text)) << text;
    }
}

// --- Start, STARTTLS and sign-in ---

TEST(IMAPClientSignIn, Greetings) {
    struct Case {
        std::string greeting;
        std::optional<MailError> error;
    };
    // OK, PREAUTH and NO are accepted and their capability code is read. BYE is a refusal with the
    // server's reason; a continuation, a tagged line or an untagged response that is no status
    // can't open a session.
    const std::vector<Case> cases = {
        {"* OK [CAPABILITY IMAP4rev1 STARTTLS AUTH=PLAIN] ready\r\n", std::nullopt},
        {"* PREAUTH [CAPABILITY IMAP4rev1 STARTTLS AUTH=PLAIN] welcome back\r\n", std::nullopt},
        {"* NO [CAPABILITY IMAP4rev1 STARTTLS AUTH=PLAIN] grumpy\r\n", std::nullopt},
        {"* BYE Too many connections\r\n", MailError::protocolError("Server refused connection: Too many connections")},
        {"+ hello\r\n", MailError::protocolError("Bad greeting")},
        {"A0001 OK hello\r\n", MailError::protocolError("Bad greeting")},
        {"* 3 EXISTS\r\n", MailError::protocolError("Bad greeting")},
    };
    for (const Case& c : cases) {
        ScriptedClient s;
        s.transport->reply(c.greeting);
        const auto result = run(s.client.start());
        if (c.error) {
            EXPECT_EQ(expectMailError(result), *c.error) << c.greeting;
        } else {
            ASSERT_TRUE(result) << c.greeting;
            EXPECT_EQ(s.client.capabilities(), (std::set<std::string>{"IMAP4REV1", "STARTTLS", "AUTH=PLAIN"}));
        }
        // start() reads the greeting and writes nothing, so the capabilities checked above come
        // from the code in it.
        EXPECT_TRUE(s.transport->sent.empty());
    }
}

TEST(IMAPClientSignIn, PasswordMechanismChoice) {
    struct Case {
        std::string capabilities;
        std::string user;
        std::string password;
        std::string firstWords;
    };
    const std::string accented = "p\xC3\xA4ss";
    // ASCII credentials use LOGIN even where PLAIN is offered. A non-ASCII user or password moves
    // to PLAIN if the server has it, and otherwise goes through LOGIN as a literal, 5 bytes for
    // the accented password. LOGINDISABLED rules LOGIN out, so PLAIN is tried even unannounced.
    const std::vector<Case> cases = {
        {"IMAP4rev1 AUTH=PLAIN", "bob", "secret", "A0001 LOGIN "},
        {"IMAP4rev1", "bob", "secret", "A0001 LOGIN "},
        {"IMAP4rev1 AUTH=PLAIN", "bob", accented, "A0001 AUTHENTICATE PLAIN"},
        {"IMAP4rev1 AUTH=PLAIN", "b\xC3\xB6" "b", "secret", "A0001 AUTHENTICATE PLAIN"},
        {"IMAP4rev1", "bob", accented, "A0001 LOGIN \"bob\" {5}\r\n"},
        {"IMAP4rev1 LOGINDISABLED STARTTLS", "bob", "secret", "A0001 AUTHENTICATE PLAIN"},
    };
    for (const Case& c : cases) {
        ScriptedClient s;
        s.offer(c.capabilities);
        // This one continuation serves as the empty challenge of AUTHENTICATE and as the go-ahead
        // for LOGIN's literal.
        s.transport->reply("+ \r\n");
        s.transport->reply("A0001 OK [CAPABILITY IMAP4rev1] in\r\n");
        ASSERT_TRUE(run(s.client.login(c.user, c.password))) << c.capabilities << " " << c.password;
        EXPECT_TRUE(s.transport->sent[0].starts_with(c.firstWords)) << s.transport->sent[0];
        EXPECT_EQ(s.client.tagCounter(), 1);  // the CAPABILITY code spares a CAPABILITY command
    }
}

TEST(IMAPClientSignIn, SaslPlainWithAndWithoutInitialResponse) {
    // The message is an empty first field, the user and the password, divided by NULs: 1 + 3 + 1 +
    // 5 = 10 bytes. The length is passed because a C string would end at the leading NUL.
    const std::string encoded = Base64Strict::encode(std::string("\0bob\0p\xC3\xA4ss", 10));

    ScriptedClient inOneLine;
    inOneLine.offer("AUTH=PLAIN SASL-IR");
    // The completion carries no capability code, so login() asks with a command of its own;
    // abilities such as MOVE may be announced after sign-in.
    inOneLine.transport->reply("A0001 OK done\r\n* CAPABILITY IMAP4rev1 MOVE\r\nA0002 OK\r\n");
    ASSERT_TRUE(run(inOneLine.client.login("bob", "p\xC3\xA4ss")));
    EXPECT_EQ(inOneLine.transport->sent,
              (std::vector<std::string>{"A0001 AUTHENTICATE PLAIN " + encoded + "\r\n", "A0002 CAPABILITY\r\n"}));
    EXPECT_TRUE(inOneLine.client.supports("MOVE"));

    ScriptedClient challenged;
    challenged.offer("AUTH=PLAIN");
    // Without SASL-IR the credentials may not share the command line. They follow on a line of
    // their own once the server has sent its empty challenge.
    challenged.transport->reply("+ \r\n");
    challenged.transport->reply("A0001 OK [CAPABILITY IMAP4rev1] done\r\n");
    const auto code = run(challenged.client.authenticatePlain("bob", "p\xC3\xA4ss"));
    ASSERT_TRUE(code);
    // The mechanism returns the completion's response code, which tells the caller whether fresh
    // capabilities came with it.
    EXPECT_EQ(*code, "CAPABILITY IMAP4rev1");
    EXPECT_EQ(challenged.transport->sent,
              (std::vector<std::string>{"A0001 AUTHENTICATE PLAIN\r\n", encoded + "\r\n"}));
    EXPECT_EQ(challenged.transcript, std::vector<std::string>{"C: A0001 AUTHENTICATE PLAIN"});
}

TEST(IMAPClientSignIn, RefusalsAreClassified) {
    struct Case {
        std::string completion;
        MailError error;
    };
    // The response code decides: UNAVAILABLE means the server couldn't check at the moment, so it
    // must not be reported as wrong credentials, although its text speaks of an authentication
    // failure.
    const std::vector<Case> cases = {
        {"A0001 NO [AUTHENTICATIONFAILED] Invalid credentials\r\n",
         MailError::authenticationFailed("NO [AUTHENTICATIONFAILED] Invalid credentials")},
        {"A0001 NO [UNAVAILABLE] Temporary authentication failure\r\n",
         MailError::temporarilyRefused("NO [UNAVAILABLE] Temporary authentication failure")},
    };
    for (const Case& c : cases) {
        ScriptedClient s;
        s.transport->reply(c.completion);
        EXPECT_EQ(expectMailError(run(s.client.login("bob", "wrong"))), c.error);
    }
    // A lost connection keeps its own error too, since it says nothing about the password.
    ScriptedClient lost;
    EXPECT_EQ(expectMailError(run(lost.client.login("bob", "pw"))), MailError::connectionClosed());
}

TEST(IMAPClientSignIn, XOAuth2SendsTheTokenAndReadsTheErrorChallenge) {
    const std::string challenge =
        Base64Strict::encode(R"({"status":"401","schemes":"Bearer","scope":"https://mail.example.test/"})");
    const std::string initial = XOAUTH2::initialResponse("bob@example.test", "ya29.token");
    const std::string serverMessage = XOAUTH2::ServerError::fromChallenge(challenge)->message();

    // With SASL-IR: one line, then the error challenge answered with an empty line.
    ScriptedClient s;
    s.offer("AUTH=XOAUTH2 SASL-IR");
    // The server explains a refused token in a Base64 challenge and holds back its NO until the
    // client answers, so the empty line has to be sent. The decoded message then goes in front of
    // the completion's text.
    s.transport->reply("+ " + challenge + "\r\n");
    s.transport->reply("A0001 NO [AUTHENTICATIONFAILED] Invalid credentials (Failure)\r\n");
    const auto refused = run(s.client.authenticate("bob@example.test", MailCredential::oauth2("ya29.token")));
    EXPECT_EQ(expectMailError(refused), MailError::authenticationFailed(
                                            serverMessage + " NO [AUTHENTICATIONFAILED] Invalid credentials (Failure)"));
    EXPECT_EQ(s.transport->sent, (std::vector<std::string>{"A0001 AUTHENTICATE XOAUTH2 " + initial + "\r\n", "\r\n"}));

    // Without SASL-IR: the first continuation gets the initial response; an undecodable error
    // challenge keeps nothing.
    ScriptedClient t;
    // The first continuation asks for the token and the second carries the error, so the same kind
    // of line needs two different answers. The unreadable error is dropped, and the completion's
    // text stands alone in the result.
    t.transport->reply("+ \r\n");
    t.transport->reply("+ not-base64!\r\n");
    t.transport->reply("A0001 NO [AUTHENTICATIONFAILED] nope\r\n");
    const auto plain = run(t.client.authenticateXOAuth2("bob@example.test", "ya29.token"));
    EXPECT_EQ(expectMailError(plain), MailError::authenticationFailed("NO [AUTHENTICATIONFAILED] nope"));
    EXPECT_EQ(t.transport->sent,
              (std::vector<std::string>{"A0001 AUTHENTICATE XOAUTH2\r\n", initial + "\r\n", "\r\n"}));

    // Success refreshes capabilities.
    ScriptedClient u;
    u.offer("SASL-IR");
    u.transport->reply("A0001 OK\r\n* CAPABILITY IMAP4rev1 IDLE\r\nA0002 OK\r\n");
    ASSERT_TRUE(run(u.client.authenticateXOAuth2("bob", "token")));
    EXPECT_TRUE(u.client.supports("IDLE"));

    // The lines are compared whole, so a token or user name after the mechanism's name would fail,
    // for refused and successful sign-ins alike.
    for (const auto* client : {&s, &t, &u}) {
        for (const std::string& line : client->transcript) {
            EXPECT_TRUE(line == "C: A0001 AUTHENTICATE XOAUTH2" || line == "C: A0002 CAPABILITY") << line;
        }
    }
}

TEST(IMAPClientSignIn, NoSecretReachesTheTranscript) {
    // The ï makes the user name non-ASCII, so PLAIN is chosen where it is offered and LOGIN has to
    // send the name as a literal. The capability lists below take the sign-in through both
    // commands, with and without an initial response.
    const std::string user = "al\xC3\xAF" "ce";
    const std::string password = "hunter2\"\\";
    std::vector<std::string> transcript;
    for (const std::string capabilities : {"IMAP4rev1", "AUTH=PLAIN", "AUTH=PLAIN SASL-IR", "LOGINDISABLED"}) {
        ScriptedClient s;
        s.offer(capabilities);
        s.transport->reply("+ \r\n");
        s.transport->reply("+ \r\n");
        s.transport->reply("A0001 NO [AUTHENTICATIONFAILED] no\r\n");
        (void)run(s.client.login(user, password));
        // Lines from the four sign-ins are gathered first and then checked together.
        transcript.insert(transcript.end(), s.transcript.begin(), s.transcript.end());
    }
    const std::string encoded = Base64Strict::encode("\0" + user + "\0" + password);
    for (const std::string& line : transcript) {
        EXPECT_EQ(line.find("hunter2"), std::string::npos) << line;
        EXPECT_EQ(line.find("al"), std::string::npos) << line;
        EXPECT_EQ(line.find(encoded.substr(0, 8)), std::string::npos) << line;
        // Comparing the whole line is the strictest check: anything after the command's name fails
        // it, in whatever form it was written.
        EXPECT_TRUE(line == "C: A0001 LOGIN" || line == "C: A0001 AUTHENTICATE PLAIN") << line;
    }
}

TEST(IMAPClientSignIn, StartTLS) {
    // No STARTTLS capability means an error before anything is sent, and not a silent stay on the
    // unencrypted connection.
    ScriptedClient unavailable;
    EXPECT_EQ(expectMailError(run(unavailable.client.startTLS("imap.example.test"))), MailError::tlsUnavailable());
    EXPECT_TRUE(unavailable.transport->sent.empty());

    ScriptedClient injected;
    injected.offer("STARTTLS");
    // The untagged line comes in the same read as the OK, before encryption has begun. Kept in the
    // buffer, it would later pass for something received over TLS, so the connection is closed and
    // no upgrade takes place.
    injected.transport->reply("A0001 OK Begin TLS\r\n* OK [CAPABILITY IMAP4rev1 AUTH=PLAIN] injected\r\n");
    EXPECT_EQ(expectMailError(run(injected.client.startTLS("imap.example.test"))),
              MailError::plaintextAfterSTARTTLS());
    EXPECT_EQ(injected.transport->closes, 1);
    EXPECT_FALSE(injected.transport->upgradedFor);

    ScriptedClient upgraded;
    upgraded.offer("STARTTLS LOGINDISABLED OLD");
    upgraded.transport->reply("A0001 OK Begin TLS\r\n");
    upgraded.transport->reply("* CAPABILITY IMAP4rev1 AUTH=PLAIN\r\nA0002 OK\r\n");
    ASSERT_TRUE(run(upgraded.client.startTLS("imap.example.test")));
    EXPECT_EQ(upgraded.transport->upgradedFor, "imap.example.test");
    // What was announced before the upgrade is discarded: LOGINDISABLED and OLD are gone, and the
    // list comes from the CAPABILITY command sent over the encrypted connection.
    EXPECT_EQ(upgraded.client.capabilities(), (std::set<std::string>{"IMAP4REV1", "AUTH=PLAIN"}));
    EXPECT_EQ(upgraded.transport->sent, (std::vector<std::string>{"A0001 STARTTLS\r\n", "A0002 CAPABILITY\r\n"}));
}

}  // namespace
}  // namespace corvane
