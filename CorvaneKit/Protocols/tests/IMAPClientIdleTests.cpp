// IDLE, NOOP and LOGOUT against a scripted server.
#include <gtest/gtest.h>

#include "Protocols/tests/IMAPClientTestSupport.h"

namespace corvane {
namespace {

using testing::expectMailError;
using testing::run;
using testing::ScriptedClient;

// A stop test that never asks to stop, so a test using it ends only through what the scripted
// transport delivers.
IMAPClient::StopTest never() {
    return [] { return false; };
}

TEST(IMAPClientIdle, WithoutTheCapabilityNothingIsSent) {
    ScriptedClient s;
    EXPECT_EQ(expectMailError(run(s.client.idle(never()))), MailError::commandFailed("IDLE", "not supported"));
    EXPECT_TRUE(s.transport->sent.empty());
    // The refusal comes before a tag is taken, so the next command would still go out as A0001.
    EXPECT_EQ(s.client.tagCounter(), 0);
}

TEST(IMAPClientIdle, RefusalsLeaveOutTheResponseCode) {
    ScriptedClient before;
    before.offer("IDLE");
    // The status word stays in the error and only the bracketed code goes: "NO [LIMIT] Too many
    // idlers" becomes "NO Too many idlers".
    before.transport->reply("A0001 NO [LIMIT] Too many idlers\r\n");
    EXPECT_EQ(expectMailError(run(before.client.idle(never()))), MailError::commandFailed("IDLE", "NO Too many idlers"));

    ScriptedClient after;
    after.offer("IDLE");
    // This time the refusal follows the go-ahead and a change. The tagged BAD wins, so the caller
    // gets the error and not IdleChange::messages.
    after.transport->reply("+ idling\r\n* 3 EXISTS\r\n");
    after.transport->reply("A0001 BAD [CLIENTBUG] huh\r\n");
    EXPECT_EQ(expectMailError(run(after.client.idle(never()))), MailError::commandFailed("IDLE", "BAD huh"));
}

TEST(IMAPClientIdle, ChangesSeenWhileIdlingAndAfterDone) {
    struct Case {
        std::string whileIdling;
        std::string afterDone;
        IdleChange change;
    };
    // A message change outranks a flag change in either order. Row one stays at messages despite
    // the later FETCH, row three rises from flags to messages on an EXPUNGE that arrives after
    // DONE, and the untagged OK in row four alters nothing.
    const std::vector<Case> cases = {
        {"* 4 EXISTS\r\n", "* 1 FETCH (FLAGS (\\Seen))\r\n", IdleChange::messages},
        {"* 2 EXPUNGE\r\n", "", IdleChange::messages},
        {"* 1 FETCH (FLAGS (\\Seen))\r\n", "* 2 EXPUNGE\r\n", IdleChange::messages},
        {"* 1 FETCH (FLAGS (\\Seen))\r\n", "* OK still\r\n", IdleChange::flags},
    };
    for (const Case& c : cases) {
        ScriptedClient s;
        s.offer("IDLE");
        // Changes before the go-ahead don't count.
        s.transport->reply("* 9 EXISTS\r\n+ idling\r\n");
        s.transport->reply(c.whileIdling);
        s.transport->reply(c.afterDone + "A0001 OK Idle completed\r\n");
        const auto change = run(s.client.idle(never()));
        ASSERT_TRUE(change) << c.whileIdling;
        // The last row also guards the go-ahead rule: if the early 9 EXISTS counted, it would give
        // messages instead of flags.
        EXPECT_EQ(*change, c.change) << c.whileIdling;
        // The stop test always says no here, so the change alone triggers DONE. DONE carries no
        // tag and does not appear in the transcript.
        EXPECT_EQ(s.transport->sent, (std::vector<std::string>{"A0001 IDLE\r\n", "DONE\r\n"}));
        EXPECT_EQ(s.transcript, std::vector<std::string>{"C: A0001 IDLE"});
    }
}

TEST(IMAPClientIdle, TheStopTestIsAskedOnKeepAlivesAndTimeouts) {
    ScriptedClient s;
    s.offer("IDLE");
    int asked = 0;
    s.transport->reply("+ idling\r\n");
    s.transport->reply("* OK Still here\r\n");
    // A timeout while idling is not an error but another occasion to ask the stop test.
    s.transport->fail(MailError::timeout());
    s.transport->reply("* OK Still here\r\n");
    s.transport->reply("A0001 OK Idle completed\r\n");
    // The first keep-alive makes the count 1, the timeout 2 and the second keep-alive 3, which
    // ends the idle. The go-ahead itself does not ask.
    const auto change = run(s.client.idle([&asked] { return ++asked == 3; }));
    ASSERT_TRUE(change);
    EXPECT_EQ(*change, IdleChange::none);
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(s.transport->sent.back(), "DONE\r\n");

    // A second IDLE on the same client takes tag A0002, and a flag change is enough for a true
    // result.
    s.transport->reply("+ idling\r\n* 1 FETCH (FLAGS ())\r\nA0002 OK\r\n");
    const auto reported = run(s.client.idleReportsChange(never()));
    ASSERT_TRUE(reported);
    EXPECT_TRUE(*reported);
}

TEST(IMAPClientIdle, FailuresWhileIdling) {
    ScriptedClient bye;
    bye.offer("IDLE");
    bye.transport->reply("+ idling\r\n* BYE Server shutting down\r\n");
    EXPECT_EQ(expectMailError(run(bye.client.idle(never()))),
              MailError::protocolError("Server closed session: Server shutting down"));

    ScriptedClient timeoutAfterDone;
    timeoutAfterDone.offer("IDLE");
    timeoutAfterDone.transport->reply("+ idling\r\n");
    timeoutAfterDone.transport->fail(MailError::timeout());
    // The first timeout leads to the stop test and DONE; this one strikes while the tagged
    // completion is awaited, so it reaches the caller.
    timeoutAfterDone.transport->fail(MailError::timeout());
    EXPECT_EQ(expectMailError(run(timeoutAfterDone.client.idle([] { return true; }))), MailError::timeout());

    ScriptedClient closed;
    closed.offer("IDLE");
    closed.transport->reply("+ idling\r\n");
    EXPECT_EQ(expectMailError(run(closed.client.idle(never()))), MailError::connectionClosed());
}

TEST(IMAPClientIdle, TheServerMayEndIdleItself) {
    ScriptedClient s;
    s.offer("IDLE");
    // A tagged NO after the go-ahead but before DONE counts as a normal end without changes,
    // unlike a refusal of the command or a failure after DONE.
    s.transport->reply("+ idling\r\nA0001 NO Idle timed out\r\n");
    EXPECT_EQ(*run(s.client.idle(never())), IdleChange::none);
    // No DONE may follow, since the command is already complete and the server would read the line
    // as a new command.
    EXPECT_EQ(s.transport->sent, std::vector<std::string>{"A0001 IDLE\r\n"});

    // The connection carries the next command; tags go on.
    s.transport->reply("A0002 OK\r\n");
    EXPECT_TRUE(run(s.client.noop()));
}

TEST(IMAPClientIdle, LogoutClosesWhateverHappens) {
    // With no reply scripted, LOGOUT gets no answer, yet the call succeeds and closes the
    // transport once.
    ScriptedClient gone;  // the server already closed the connection
    EXPECT_TRUE(run(gone.client.logout()));
    EXPECT_EQ(gone.transport->closes, 1);

    ScriptedClient polite;
    // BYE, an error during IDLE, is an expected part of the answer here.
    polite.transport->reply("* BYE Logging out\r\nA0001 OK Logout completed\r\n");
    EXPECT_TRUE(run(polite.client.logout()));
    EXPECT_EQ(polite.transport->closes, 1);

    // A connection the server has ended is what logout wants; other close failures are reported.
    ScriptedClient ended;
    ended.transport->closeError = std::error_code(ENOTCONN, std::system_category());
    EXPECT_TRUE(run(ended.client.logout()));
    ScriptedClient broken;
    broken.transport->closeError = std::error_code(EIO, std::system_category());
    const auto failed = run(broken.client.logout());
    // Stops the test on success, because the next line needs an error to read.
    ASSERT_FALSE(failed);
    EXPECT_EQ(std::get<TransportError>(failed.error()), TransportError(std::error_code(EIO, std::system_category())));
}

}  // namespace
}  // namespace corvane
