// Servers that misbehave in the middle of a sync: unreadable FETCH responses, connections that
// close half-way through a FETCH, and answers that trickle in a byte at a time. The session keeps
// what it could read, names the rest, and never waits without end.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "Protocols/CommandDeadline.h"
#include "Protocols/MailErrorText.h"
#include "SignIn/SyncFailureKind.h"
#include "Sync/tests/AccountSessionOpsHarness.h"

namespace corvane {
namespace {

using namespace std::chrono_literals;
using opstest::FakeIMAPServer;
using opstest::FakeReply;
using opstest::SessionHarness;

// A header FETCH response that builds a summary: UID, flags and an envelope with a subject.
std::string headerResponse(std::uint32_t uid) {
    const std::string number = std::to_string(uid);
    return "* " + number + " FETCH (UID " + number + " FLAGS () RFC822.SIZE 10 ENVELOPE (NIL \"Subject " + number +
           "\" NIL NIL NIL NIL NIL NIL NIL \"<" + number + "@example.test>\"))\r\n";
}

// Whole frames (the line ends) that no parser can read: an unterminated quoted string.
std::string unreadableResponse(std::uint32_t uid) {
    const std::string number = std::to_string(uid);
    return "* " + number + " FETCH (UID " + number + " ENVELOPE (NIL \"broken\r\n";
}

// A response whose body structure announces a literal of `count` bytes (past any limit) and
// sends a few bytes in its place.
std::string oversizedLiteralResponse(std::uint32_t uid, const std::string& count) {
    const std::string number = std::to_string(uid);
    return "* " + number + " FETCH (UID " + number + " BODYSTRUCTURE (\"text\" \"plain\" NIL NIL NIL \"7bit\" {" +
           count + "}\r\n12) ENVELOPE (NIL \"x\" NIL NIL NIL NIL NIL NIL NIL NIL))\r\n";
}

// The UIDs of "UID FETCH 1:3 (...)", expanded.
std::vector<std::uint32_t> uidsAsked(const std::string& command) {
    const std::string set = command.substr(10, command.find(' ', 10) - 10);
    std::vector<std::uint32_t> uids;
    for (std::size_t start = 0; start <= set.size();) {
        const std::size_t comma = std::min(set.find(',', start), set.size());
        const std::string piece = set.substr(start, comma - start);
        const auto colon = piece.find(':');
        const auto first = static_cast<std::uint32_t>(std::stoul(piece.substr(0, colon)));
        const auto last =
            colon == std::string::npos ? first : static_cast<std::uint32_t>(std::stoul(piece.substr(colon + 1)));
        for (std::uint32_t uid = first; uid <= last; ++uid) uids.push_back(uid);
        start = comma + 1;
    }
    return uids;
}

std::vector<std::uint32_t> uidsOf(const std::vector<MessageSummary>& messages) {
    std::vector<std::uint32_t> uids;
    for (const MessageSummary& message : messages) uids.push_back(message.uid);
    return uids;
}

// The mailbox every case syncs: three messages, UIDVALIDITY 7.
std::optional<FakeReply> mailboxOfThree(const FakeIMAPServer::Command& command) {
    if (command.text.starts_with("SELECT")) return FakeReply{"* 3 EXISTS\r\n* OK [UIDVALIDITY 7] ok\r\n", "OK done"};
    if (command.text.starts_with("UID SEARCH")) return FakeReply{"* SEARCH 1 2 3\r\n"};
    return std::nullopt;
}

bool isParseError(const IMAPClientError& error) { return std::holds_alternative<IMAPParseError>(error); }
bool isConnectionClosed(const IMAPClientError& error) {
    const MailError* mail = mailErrorOf(error);
    return mail != nullptr && mail->is<MailError::ConnectionClosed>();
}

TEST(AccountSessionHostileServer, APassKeepsTheMessagesItReadAndNamesTheRest) {
    struct Case {
        const char* name;
        // The answer to a header FETCH on the given connection (counting from 1) for these UIDs.
        std::function<FakeReply(int connection, const std::vector<std::uint32_t>& uids)> fetch;
        std::vector<std::uint32_t> kept;    // newest first
        std::vector<std::uint32_t> unread;
        std::function<bool(const IMAPClientError&)> why;  // what `incomplete` holds; empty: complete
        std::size_t connections;
        std::vector<std::vector<std::uint32_t>> asked;  // the UIDs of each header FETCH
    };
    const auto all = [](const std::vector<std::uint32_t>& uids) {
        std::string lines;
        for (const std::uint32_t uid : uids) lines += headerResponse(uid);
        return lines;
    };
    const std::vector<Case> cases{
        {"one response unreadable: the others are kept on the same connection",
         [](int, const std::vector<std::uint32_t>&) {
             return FakeReply{headerResponse(1) + unreadableResponse(2) + headerResponse(3)};
         },
         {3, 1}, {2}, isParseError, 1, {{1, 2, 3}}},
        {"one literal of 2^32+1 bytes: the others are kept on the same connection",
         [](int, const std::vector<std::uint32_t>&) {
             return FakeReply{headerResponse(1) + oversizedLiteralResponse(2, "4294967297") + headerResponse(3)};
         },
         {3, 1}, {2}, isParseError, 1, {{1, 2, 3}}},
        {"one literal of 2^64 bytes: the others are kept on the same connection",
         [](int, const std::vector<std::uint32_t>&) {
             return FakeReply{headerResponse(1) + oversizedLiteralResponse(2, "18446744073709551616") +
                              headerResponse(3)};
         },
         {3, 1}, {2}, isParseError, 1, {{1, 2, 3}}},
        {"every response unreadable: nothing read, every UID named",
         [](int, const std::vector<std::uint32_t>& uids) {
             std::string lines;
             for (const std::uint32_t uid : uids) lines += unreadableResponse(uid);
             return FakeReply{lines};
         },
         {}, {1, 2, 3}, isParseError, 1, {{1, 2, 3}}},
        {"the server closes mid-FETCH once: the repeat asks only for the rest",
         [all](int connection, const std::vector<std::uint32_t>& uids) {
             if (connection == 1) return FakeReply{headerResponse(uids.front()), "", false, true};
             return FakeReply{all(uids)};
         },
         {3, 2, 1}, {}, {}, 2, {{1, 2, 3}, {2, 3}}},
        {"the server closes mid-FETCH on both tries: what came is kept",
         [](int, const std::vector<std::uint32_t>& uids) {
             return FakeReply{headerResponse(uids.front()), "", false, true};
         },
         {2, 1}, {3}, isConnectionClosed, 2, {{1, 2, 3}, {2, 3}}},
        {"a message expunged meanwhile is no failure",
         [](int, const std::vector<std::uint32_t>&) { return FakeReply{headerResponse(1) + headerResponse(3)}; },
         {3, 1}, {}, {}, 1, {{1, 2, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SessionHarness harness;
        harness.server->handler = [&c](const FakeIMAPServer::Command& command) -> std::optional<FakeReply> {
            if (command.text.starts_with("UID FETCH")) return c.fetch(command.connection, uidsAsked(command.text));
            return mailboxOfThree(command);
        };
        auto result = harness.run(harness.session->syncMailbox("INBOX", std::nullopt));
        ASSERT_TRUE(result.has_value()) << descriptionOf(result.error());
        EXPECT_EQ(result->uidValidity, 7u);
        EXPECT_EQ(result->totalCount, 3);
        EXPECT_EQ(uidsOf(result->messages), c.kept);
        EXPECT_EQ(result->unread, c.unread);
        EXPECT_EQ(result->isComplete(), !c.why);
        if (c.why) {
            ASSERT_TRUE(result->incomplete.has_value());
            EXPECT_TRUE(c.why(*result->incomplete)) << descriptionOf(*result->incomplete);
            // The account's status tells what went wrong, and the failure is one the scheduler
            // backs off from and retries.
            EXPECT_FALSE(MailErrorText::message(*result->incomplete).empty());
            EXPECT_TRUE(isRetryable(syncFailureKind(*result->incomplete)));
        }
        for (const MessageSummary& message : result->messages) {
            EXPECT_EQ(message.subject, "Subject " + std::to_string(message.uid));
        }
        std::vector<std::vector<std::uint32_t>> asked;
        for (const std::string& text : harness.server->sent("UID FETCH")) asked.push_back(uidsAsked(text));
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(harness.server->transports.size(), c.connections);
    }
}

TEST(AccountSessionHostileServer, APassThatReadNothingStillFails) {
    SessionHarness harness;
    harness.server->handler = [](const FakeIMAPServer::Command& command) -> std::optional<FakeReply> {
        if (command.text.starts_with("UID FETCH")) return FakeReply{"", "", true};
        return mailboxOfThree(command);
    };
    auto result = harness.run(harness.session->syncMailbox("INBOX", std::nullopt));
    ASSERT_FALSE(result.has_value());
    EXPECT_TRUE(isConnectionClosed(result.error())) << descriptionOf(result.error());
    EXPECT_EQ(harness.server->transports.size(), 2u);
}

// A server that keeps a command going a byte a second is told as a stall and cut off by the
// command's deadline, and the command is not repeated on a new connection (the server would
// trickle that too): the caller hears of it at the first deadline, so the account can say so. One
// that sends a large answer at a modest rate is neither cut nor a stall.
TEST(AccountSessionHostileServer, ACommandThatTricklesEndsAtItsDeadline) {
    const std::string padding(100000, 'x');
    struct Case {
        const char* name;
        std::string slowPrefix;  // the command whose answer trickles
    };
    const std::vector<Case> cases{
        {"SELECT", "SELECT"},
        {"UID SEARCH", "UID SEARCH"},
        {"the header FETCH", "UID FETCH"},
        {"LOGIN", "LOGIN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SessionHarness harness;
        harness.server->handler = [&](const FakeIMAPServer::Command& command) -> std::optional<FakeReply> {
            if (command.text.starts_with(c.slowPrefix)) {
                FakeReply reply{"* OK " + padding + "\r\n"};
                reply.bytesPerSecond = 1;
                return reply;
            }
            if (command.text.starts_with("UID FETCH")) return FakeReply{headerResponse(1)};
            return mailboxOfThree(command);
        };
        std::vector<bool> told;
        harness.session->setStallHandler([&](bool stalled, std::optional<Date>) { told.push_back(stalled); });
        const auto started = harness.clock->monotonicNow();
        auto result = harness.run(harness.session->syncMailbox("INBOX", std::nullopt));
        EXPECT_LE(harness.clock->monotonicNow() - started, std::chrono::duration<double>(CommandDeadline::baseSeconds + 10));
        EXPECT_EQ(harness.server->sent(c.slowPrefix).size(), 1u);
        // Told as a stall while it trickled, and over once the command was given up.
        EXPECT_EQ(told, (std::vector<bool>{true, false}));
        ASSERT_FALSE(result.has_value());
        const MailError* mail = mailErrorOf(result.error());
        ASSERT_NE(mail, nullptr) << descriptionOf(result.error());
        EXPECT_TRUE(mail->is<MailError::Timeout>()) << descriptionOf(result.error());
        EXPECT_EQ(MailErrorText::message(result.error()), "The mail server didn't respond in time.");
        EXPECT_EQ(syncFailureKind(result.error()), SyncFailureKind::network);
    }

    // 8 MiB at 32 KiB a second takes far longer than a command's base time, and still arrives.
    SessionHarness harness;
    const std::string body(8 * 1024 * 1024, 'b');
    harness.server->handler = [&](const FakeIMAPServer::Command& command) -> std::optional<FakeReply> {
        if (command.text.starts_with("UID FETCH")) {
            FakeReply reply{"* 1 FETCH (UID 5 BODY[] {" + std::to_string(body.size()) + "}\r\n" + body + ")\r\n"};
            reply.bytesPerSecond = 32 * 1024;
            return reply;
        }
        return mailboxOfThree(command);
    };
    int stalls = 0;
    harness.session->setStallHandler([&](bool, std::optional<Date>) { ++stalls; });
    auto fetched = harness.run(harness.session->fetchBody(5, "INBOX"));
    ASSERT_TRUE(fetched.has_value()) << descriptionOf(fetched.error());
    EXPECT_EQ(fetched->size(), body.size());
    EXPECT_EQ(stalls, 0) << "a body that keeps coming is progress";
}

// A connection that falls silent for a whole read time-out is still repeated once on a new one,
// which answers when only the old one had died on the way; the repeat reads with the short
// time-out of a connection after a network change, and gets the usual one back once it answered.
TEST(AccountSessionHostileServer, ASilentConnectionIsRepeatedOnANewOneThatReadsWithTheShortTimeOut) {
    SessionHarness harness;
    const std::string body = "Subject: hi\r\n\r\nhello\r\n";
    std::vector<double> repeatTimeouts;  // as each command of the new connection came
    harness.server->handler = [&](const FakeIMAPServer::Command& command) -> std::optional<FakeReply> {
        if (command.connection == 2) repeatTimeouts.push_back(harness.server->transports[1]->readTimeout());
        if (command.text.starts_with("UID FETCH")) {
            if (command.connection == 1) harness.server->stopped = true;
            return FakeReply{"* 1 FETCH (UID 5 BODY[] {" + std::to_string(body.size()) + "}\r\n" + body +
                             ")\r\n"};
        }
        return mailboxOfThree(command);
    };
    harness.server->refuseConnection = [&]() -> std::optional<TransportError> {
        harness.server->stopped = false;  // the new connection answers
        return std::nullopt;
    };
    const auto started = harness.clock->monotonicNow();
    auto fetched = harness.run(harness.session->fetchBody(5, "INBOX"));
    ASSERT_TRUE(fetched.has_value()) << descriptionOf(fetched.error());
    EXPECT_EQ(*fetched, body);
    ASSERT_EQ(harness.server->transports.size(), 2u);
    EXPECT_LE(harness.clock->monotonicNow() - started,
              std::chrono::duration<double>(AccountSession::defaultReadTimeout + 5));
    ASSERT_FALSE(repeatTimeouts.empty());
    for (const double timeout : repeatTimeouts) EXPECT_LE(timeout, AccountSession::recentChangeReadTimeout);
    EXPECT_EQ(harness.server->transports[1]->readTimeout(), AccountSession::defaultReadTimeout);
}

// A server that drips its sign-in: the sign-in has one deadline from the connect, whatever each
// step moves; the session tells of the stall once nothing whole has come for stallSeconds, with the
// time by which the step will be given up, and that it is over when the operation ends; a greeting
// line past the framer's bound ends the connection at once.
TEST(AccountSessionHostileServer, ADrippingSignInEndsAtItsOneDeadlineAndIsToldAsAStall) {
    using Session = AccountSession;
    struct Case {
        const char* name;
        std::size_t bytesPerSecond;
        bool endless;
        double endsBy;  // seconds after the connect
        bool timeout;   // else the line bound's failure
        bool stall;     // a stall is told
    };
    const std::vector<Case> cases{
        {"every byte of the sign-in a second apart", 1, false, Session::signInSeconds + 2, true, true},
        {"a greeting line that never ends, 20 KiB a second", 20 * 1024, true, Session::signInSeconds + 2, true, true},
        {"a greeting line that never ends, 1 MiB a second", 1024 * 1024, true, 10, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A greeting as long as a real server's: at a byte a second it alone takes most of the time.
        SessionHarness harness("IDLE MOVE UIDPLUS SASL-IR LOGIN-REFERRALS ID ENABLE AUTH=PLAIN");
        harness.server->greetingBytesPerSecond = c.bytesPerSecond;
        harness.server->endlessGreeting = c.endless;
        harness.server->handler = [&](const FakeIMAPServer::Command& command) -> std::optional<FakeReply> {
            FakeReply reply = mailboxOfThree(command).value_or(FakeReply{});
            reply.bytesPerSecond = c.bytesPerSecond;
            return reply;
        };
        std::vector<std::pair<bool, std::optional<Date>>> told;
        std::vector<Date> toldAt;
        harness.session->setStallHandler([&](bool stalled, std::optional<Date> givenUpBy) {
            told.emplace_back(stalled, givenUpBy);
            toldAt.push_back(harness.clock->now());
        });
        const Date started = harness.clock->now();
        const auto seconds = [&](Date at) { return std::chrono::duration<double>(at - started).count(); };

        auto result = harness.run(harness.session->syncMailbox("INBOX", std::nullopt));
        EXPECT_LE(seconds(harness.clock->now()), c.endsBy);
        ASSERT_FALSE(result.has_value());
        if (c.timeout) {
            const MailError* mail = mailErrorOf(result.error());
            ASSERT_NE(mail, nullptr) << descriptionOf(result.error());
            EXPECT_TRUE(mail->is<MailError::Timeout>()) << descriptionOf(result.error());
        } else {
            EXPECT_TRUE(isParseError(result.error())) << descriptionOf(result.error());
        }
        // The connection is given up and not tried again within the operation.
        ASSERT_EQ(harness.server->transports.size(), 1u);
        EXPECT_TRUE(harness.server->current()->isClosed());
        EXPECT_TRUE(harness.server->sent("SELECT").empty());
        if (!c.stall) {
            EXPECT_TRUE(told.empty());
            continue;
        }
        ASSERT_EQ(told.size(), 2u);
        EXPECT_TRUE(told[0].first);
        EXPECT_NEAR(seconds(toldAt[0]), Session::stallSeconds, 2);
        ASSERT_TRUE(told[0].second);
        EXPECT_NEAR(seconds(*told[0].second), Session::signInSeconds, 2);
        EXPECT_FALSE(told[1].first) << "the stall ends with the operation";
    }
}

}  // namespace
}  // namespace corvane
