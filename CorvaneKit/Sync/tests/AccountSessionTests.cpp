// The session core against a fake server: the credential check, the connection set-up rules, the
// one token refresh, and the reconnect-and-retry wrapper's decisions.
#include <gtest/gtest.h>

#include <chrono>

#include "Protocols/EventLoopMailTransport.h"
#include "SignIn/OAuthTokenSet.h"
#include "Support/Clock.h"
#include "Sync/ConnectionGate.h"
#include "Sync/tests/AccountSessionTestSupport.h"

namespace corvane {
namespace {

using namespace std::chrono_literals;
using sessiontest::ScriptedSessionConnection;
using sessiontest::ScriptedSessionServer;
using sessiontest::fakeAccount;
using sessiontest::fixedPassword;
using sessiontest::mailError;
using Task = AccountSession::Task<int>;

// Builds a whole STATUS answer: the untagged line with the numbers, then the tagged OK that ends
// the command. MESSAGES 3 is why the bodies below that return the message count are expected to
// yield 3.
std::string statusReply(const std::string& tag) {
    return "* STATUS INBOX (MESSAGES 3 UNSEEN 1 UIDNEXT 4)\r\n" + tag + " OK done\r\n";
}

// Each row gives checkCredential a credential and an account. A row with an expected credential
// must pass and return it, possibly tidied; a row without one must be refused with exactly the
// row's text.
TEST(AccountSessionCredential, DecisionTable) {
    MailAccount password = fakeAccount();
    MailAccount gmail = fakeAccount();
    gmail.presetID = "gmail";
    MailAccount microsoft = fakeAccount();
    microsoft.auth = AccountAuth::oauth(OAuthProvider::microsoft);
    OAuthTokenSet tokens;
    tokens.accessToken = "at";
    tokens.refreshToken = "rt";
    // The serialized form stands in a password's place in two rows, to show that such a text is
    // recognised and not sent as a password.
    const std::string storedTokens = tokens.serialized();
    // An empty text would turn those two rows into tests of an empty password, so the test stops
    // here.
    ASSERT_FALSE(storedTokens.empty());

    // The rows point at the accounts above and don't copy them, so the accounts have to stay in
    // scope while the rows are used.
    struct Row {
        MailCredential credential;
        const MailAccount* account;
        std::optional<MailCredential> expected;
        std::string refusal;
    } rows[] = {
        {MailCredential::oauth2("token"), &microsoft, MailCredential::oauth2("token"), ""},
        {MailCredential::oauth2("token"), &password, MailCredential::oauth2("token"), ""},
        {MailCredential::password("pw"), &microsoft, std::nullopt,
         "This account signs in with Microsoft. Sign in again in Settings ▸ Accounts."},
        // The account's auth is tested first: a token-set text on a Microsoft account gets its text.
        {MailCredential::password(storedTokens), &microsoft, std::nullopt,
         "This account signs in with Microsoft. Sign in again in Settings ▸ Accounts."},
        {MailCredential::password(storedTokens), &password, std::nullopt,
         "This account signs in with a sign-in token, not a password. Enter the password again in Settings ▸ "
         "Accounts."},
        {MailCredential::password("abcd efgh ijkl mnop"), &gmail, MailCredential::password("abcdefghijklmnop"), ""},
        {MailCredential::password("  pass word \n"), &password, MailCredential::password("pass word"), ""},
    };
    for (const auto& row : rows) {
        // How much white space goes depends on the account. With the gmail preset the inner spaces
        // go too, so "abcd efgh ijkl mnop" becomes 16 letters in a row; elsewhere only the ends
        // are trimmed, and "  pass word \n" keeps its inner space.
        const auto checked = AccountSession::checkCredential(row.credential, *row.account);
        if (row.expected) {
            ASSERT_TRUE(checked.has_value()) << row.refusal;
            EXPECT_EQ(*checked, *row.expected);
        } else {
            ASSERT_FALSE(checked.has_value());
            EXPECT_EQ(checked.error(), MailError::authenticationFailed(row.refusal));
        }
    }
}

TEST(AccountSessionConnect, PlainOnlyToThisComputerAndCapabilityOnlyWhenTheGreetingHasNone) {
    struct Row {
        std::string host;
        std::string greeting;
        bool refused;
        std::size_t capabilityCommands;
    } rows[] = {
        {"mail.example.com", "* OK [CAPABILITY IMAP4rev1] hi\r\n", true, 0},
        {"localhost", "* OK [CAPABILITY IMAP4rev1 AUTH=PLAIN] hi\r\n", false, 0},
        {"127.0.0.1", "* OK hi\r\n", false, 1},
    };
    for (const auto& row : rows) {
        asio::io_context context;
        ScriptedSessionServer server;
        server.greeting = row.greeting;
        // The LOGIN answer carries a capability list of its own, so a client that wants the list
        // after sign-in has it without asking, and the count below reflects the greeting alone.
        server.handler = [](const std::string& tag, const std::string& command, ScriptedSessionConnection&) -> std::string {
            if (command.starts_with("CAPABILITY")) return "* CAPABILITY IMAP4rev1\r\n" + tag + " OK done\r\n";
            if (command.starts_with("LOGIN")) return tag + " OK [CAPABILITY IMAP4rev1] Logged in\r\n";
            // An empty answer on a connection that isn't dropped makes the fake server send a
            // plain tagged OK.
            return {};
        };
        MailAccount account = fakeAccount();
        account.imap.host = row.host;
        auto result = sessiontest::run(context, AccountSession::connectIMAP(account, MailCredential::password("pw"),
                                                                        server.factory()));
        if (row.refused) {
            ASSERT_FALSE(result.has_value());
            EXPECT_EQ(*mailError(result.error()), MailError::insecureConnection(row.host));
            // The refusal has to come before a transport is opened, so that the password never
            // goes near an unencrypted remote connection.
            EXPECT_EQ(server.factoryCalls, 0);
            continue;
        }
        ASSERT_TRUE(result.has_value()) << row.host;
        EXPECT_EQ(server.sent("CAPABILITY").size(), row.capabilityCommands) << row.host;
        // Stops here if the count is wrong, because the next line reads the first entry.
        ASSERT_EQ(server.sent("LOGIN").size(), 1u);
        // Recorded commands have their tag removed, so the text can be compared whole. Both
        // arguments go out as quoted strings.
        EXPECT_EQ(server.sent("LOGIN")[0].text, "LOGIN \"ann\" \"pw\"");
    }
}

TEST(AccountSessionConnect, TheStoredPortReachesTheTransportWhole) {
    // 4294968289 would become 993 if narrowed to an int on the way.
    asio::io_context context;
    // The fake account has no encryption, which is accepted for localhost, so the connection
    // attempt gets as far as the port check.
    MailAccount account = fakeAccount();
    account.imap.host = "localhost";
    account.imap.port = 4294968289;
    // Uses the real transport factory because the scripted one ignores the port it is given and
    // would connect whatever the number.
    auto result = sessiontest::run(
        context, AccountSession::connectIMAP(account, MailCredential::password("pw"), defaultTransportFactory));
    ASSERT_FALSE(result.has_value());
    // The message must quote the number as stored. A port cut down to 993 would be in range and
    // this error would not appear.
    EXPECT_EQ(*mailError(result.error()),
              MailError::notFound("The port 4294968289 set for \u201Clocalhost\u201D isn't valid: ports go from 1 "
                                  "to 65535. Check the port in the account settings."));
}

// Scripts both sides of openWithCredentialRefresh and counts the calls. Only a refused token leads
// to a second ask, and only a different token leads to a second opening. A refused password or a
// time-out ends after one of each, and a second refusal is final.
TEST(AccountSessionSignIn, OneTokenRefreshAtMost) {
    // Wraps a refusal text in the error type that an opening returns. The text tells the first
    // refusal from the second in the expected errors.
    const auto refused = [](std::string text) { return AccountSession::failure(MailError::authenticationFailed(std::move(text))); };
    struct Row {
        std::string name;
        // For t1 followed by t1 the source is asked twice but only one opening happens: repeating
        // a token that was just refused can't help, and the first error is reported.
        std::vector<MailCredential> credentials;  // what the source answers, in turn
        std::vector<std::optional<AccountSession::Error>> openings;  // each opening's failure, or success
        int expectedOpens;
        int expectedAsks;
        std::optional<MailError> expectedError;
    } rows[] = {
        {"same token again", {MailCredential::oauth2("t1"), MailCredential::oauth2("t1")},
         {refused("first no")}, 1, 2, MailError::authenticationFailed("first no")},
        {"fresh token refused too", {MailCredential::oauth2("t1"), MailCredential::oauth2("t2")},
         {refused("first no"), refused("second no")}, 2, 2, MailError::authenticationFailed("second no")},
        {"fresh token accepted", {MailCredential::oauth2("t1"), MailCredential::oauth2("t2")},
         {refused("first no"), std::nullopt}, 2, 2, std::nullopt},
        {"password refused", {MailCredential::password("p")}, {refused("bad password")}, 1, 1,
         MailError::authenticationFailed("bad password")},
        {"time-out with a token", {MailCredential::oauth2("t1")}, {AccountSession::failure(MailError::timeout())}, 1, 1,
         MailError::timeout()},
    };
    for (const auto& row : rows) {
        asio::io_context context;
        int asks = 0;
        int opens = 0;
        std::vector<std::optional<MailCredential>> rejectedSeen;
        AccountSession::CredentialSource source = [&](std::optional<MailCredential> rejected)
            -> AccountSession::Task<MailCredential> {
            // Records what the wrapper says was rejected, for the checks after the run.
            rejectedSeen.push_back(rejected);
            // Counts the ask and moves to the next scripted answer. The checked at() throws if the
            // wrapper asks more often than the row has credentials, so an endless refresh can't go
            // on unnoticed.
            co_return row.credentials.at(static_cast<std::size_t>(asks++));
        };
        std::function<Task(MailCredential)> open = [&](MailCredential) -> Task {
            // Scripted in the same way: one opening too many throws. An empty entry means this
            // opening succeeds, with 7 as its result.
            const auto& outcome = row.openings.at(static_cast<std::size_t>(opens++));
            if (outcome) co_return std::unexpected(*outcome);
            co_return 7;
        };
        auto result = sessiontest::run(context, AccountSession::openWithCredentialRefresh<int>(source, open));
        EXPECT_EQ(opens, row.expectedOpens) << row.name;
        EXPECT_EQ(asks, row.expectedAsks) << row.name;
        // Nothing has been refused at the first ask, so the source must not be told of a rejected
        // credential.
        EXPECT_EQ(rejectedSeen.front(), std::nullopt) << row.name;
        // The second ask must name the credential that was refused, so that the source can tell a
        // stale token from one that has been renewed meanwhile.
        if (asks == 2) {
            EXPECT_EQ(rejectedSeen.back(), row.credentials.front()) << row.name;
        }
        if (row.expectedError) {
            ASSERT_FALSE(result.has_value()) << row.name;
            EXPECT_EQ(*mailError(result.error()), *row.expectedError) << row.name;
        } else {
            // A failure reads as 0 here, which differs from 7, so the check fails with the row's
            // name and doesn't throw.
            EXPECT_EQ(result.value_or(0), 7) << row.name;
        }
    }
}

// Follows one connection through its life: opened through the gate, used again after a refused
// command, and closed once it has been idle long enough.
TEST(AccountSessionWrapper, OpensOnceThroughTheGateAndKeepsTheConnectionAfterARefusal) {
    asio::io_context context;
    ScriptedSessionServer server;
    server.handler = [](const std::string& tag, const std::string& command, ScriptedSessionConnection&) -> std::string {
        // The missing mailbox must be tested before the general STATUS prefix, which would match
        // it as well.
        if (command.starts_with("STATUS \"Gone\"")) return tag + " NO Mailbox doesn't exist\r\n";
        if (command.starts_with("STATUS")) return statusReply(tag);
        return {};
    };
    // With a single slot, a session that kept it for the life of the connection would show 1 in
    // the body.
    ConnectionGate gate(1);
    VirtualClock clock(context);
    // The clock lives on the stack, so the shared pointer gets a deleter that does nothing. Gate,
    // clock and server are declared before the session and therefore outlive it.
    AccountSession session(context.get_executor(), fakeAccount(),
                           [](std::optional<MailCredential>) -> asio::awaitable<std::expected<MailCredential, CredentialError>> {
                               co_return MailCredential::password("pw");
                           },
                           server.factory(), &gate, std::shared_ptr<Clock>(&clock, [](Clock*) {}));

    // Starts at a value the gate can't report, so a body that never ran is told apart from one
    // that saw 0.
    int inUseDuringBody = -1;
    auto first = sessiontest::run(context, session.runLocked([&](IMAPClient& client) -> Task {
        inUseDuringBody = gate.inUseCount();
        auto asking = client.status("INBOX");
        auto status = co_await std::move(asking);
        if (!status) co_return std::unexpected(status.error());
        co_return static_cast<int>(status->messages);
    }));
    EXPECT_EQ(first.value_or(0), 3);
    EXPECT_EQ(inUseDuringBody, 0);  // the slot went back before the body ran
    EXPECT_EQ(gate.acquired(), 1);
    EXPECT_TRUE(session.isConnected());

    // A NO answer is the server's reply to a working connection, not a drop. It must be passed on
    // without closing or reconnecting.
    auto refused = sessiontest::run(context, session.status("Gone"));
    ASSERT_FALSE(refused.has_value());
    EXPECT_TRUE(mailError(refused.error())->is<MailError::CommandFailed>());
    EXPECT_TRUE(sessiontest::run(context, session.status("INBOX")).has_value());
    // Three operations on one connection, and one pass through the gate: neither the refusal nor
    // the later success opened another.
    EXPECT_EQ(server.connections.size(), 1u);
    EXPECT_EQ(gate.acquired(), 1);

    // The last success was at the clock's current time.
    EXPECT_FALSE(sessiontest::run(context, session.closeIfIdle(clock.now() + 299s, 300)));
    EXPECT_TRUE(session.isConnected());
    // The limit is inclusive: 299 seconds after the last success the connection stays, at exactly
    // 300 it is closed.
    EXPECT_TRUE(sessiontest::run(context, session.closeIfIdle(clock.now() + 300s, 300)));
    EXPECT_FALSE(session.isConnected());
    // An idle close is an orderly one and says goodbye to the server.
    EXPECT_EQ(server.sent("LOGOUT").size(), 1u);
}

// A refused command leaves the connection open but doesn't count as a success. Without a first
// success there is no time to measure idleness from, so even an hour against a limit of 300
// seconds closes nothing.
TEST(AccountSessionWrapper, IdleCloseNeedsASuccessfulOperation) {
    asio::io_context context;
    ScriptedSessionServer server;
    server.handler = [](const std::string& tag, const std::string& command, ScriptedSessionConnection&) -> std::string {
        if (command.starts_with("STATUS")) return tag + " NO nope\r\n";
        return {};
    };
    AccountSession session(context.get_executor(), fakeAccount(), fixedPassword(), server.factory());
    EXPECT_FALSE(sessiontest::run(context, session.status("INBOX")).has_value());
    EXPECT_TRUE(session.isConnected());
    // This session was given no clock, so the time is taken from currentDate.
    EXPECT_FALSE(sessiontest::run(context, session.closeIfIdle(corvane::currentDate() + 3600s, 300)));
    EXPECT_TRUE(session.isConnected());
}

// The number of connections tells whether the wrapper repeated the body: 2 after a drop during a
// read, 1 where it must not repeat. A second drop is reported and not followed by a third try.
// After UID COPY the server may already have made the copy, so the result is an unknown outcome.
TEST(AccountSessionWrapper, RepeatsOnceAfterADropUnlessAChangeMayHaveBeenMade) {
    enum class Drop { byeOnce, byeTwice, afterCopy, refusedLogin };
    struct Row {
        std::string name;
        Drop drop;
        std::size_t connections;
        std::optional<MailError> error;
    } rows[] = {
        {"BYE during a read", Drop::byeOnce, 2, std::nullopt},
        {"dropped again in the repeat", Drop::byeTwice, 2, MailError::protocolError("Server closed session: going")},
        {"dropped after UID COPY", Drop::afterCopy, 1,
         MailError::outcomeUnknown(std::string(AccountSession::outcomeUnknownText))},
        {"refused sign-in", Drop::refusedLogin, 1, MailError::authenticationFailed("")},
    };
    for (const auto& row : rows) {
        asio::io_context context;
        ScriptedSessionServer server;
        // Counted across connections, since the same handler serves the first try and the repeat.
        int byes = 0;
        server.handler = [&](const std::string& tag, const std::string& command,
                             ScriptedSessionConnection& connection) -> std::string {
            if (command.starts_with("LOGIN") && row.drop == Drop::refusedLogin) {
                return tag + " NO [AUTHENTICATIONFAILED] Authentication failed.\r\n";
            }
            if (command.starts_with("SELECT")) return "* 1 EXISTS\r\n" + tag + " OK [READ-WRITE] done\r\n";
            if (command.starts_with("UID COPY")) {
                // Hangs up without a word: the client reads an empty string, which means a closed
                // connection, and can't know whether the copy was made.
                connection.dropped = true;
                return {};
            }
            if (command.starts_with("STATUS")) {
                const int allowed = row.drop == Drop::byeTwice ? 2 : 1;
                // With byeOnce the first STATUS finds 0 < 1 and gets BYE, the repeat finds 1 < 1
                // false and gets 3 messages. With byeTwice both 0 < 2 and 1 < 2 hold, so the
                // repeat is dropped too.
                if (byes < allowed) {
                    ++byes;
                    // Dropping only blocks further writes; the BYE is still queued, so the client
                    // reads it first.
                    connection.dropped = true;
                    return "* BYE going\r\n";
                }
                return statusReply(tag);
            }
            return {};
        };
        AccountSession session(context.get_executor(), fakeAccount(), fixedPassword(), server.factory());
        // The whole body is the unit that is repeated, with a client on the new connection, so it
        // must not rely on anything from the first try.
        auto result = sessiontest::run(context, session.runLocked([&](IMAPClient& client) -> Task {
            if (row.drop == Drop::afterCopy) {
                // IMAP allows UID COPY only with a mailbox selected.
                auto selecting = client.select("INBOX");
                if (auto selected = co_await std::move(selecting); !selected) co_return std::unexpected(selected.error());
                auto copying = client.uidCopy({1}, "Archive");
                if (auto copied = co_await std::move(copying); !copied) co_return std::unexpected(copied.error());
                co_return 1;
            }
            auto asking = client.status("INBOX");
            auto status = co_await std::move(asking);
            if (!status) co_return std::unexpected(status.error());
            co_return static_cast<int>(status->messages);
        }));
        EXPECT_EQ(server.connections.size(), row.connections) << row.name;
        if (!row.error) {
            EXPECT_EQ(result.value_or(0), 3) << row.name;
            // The dropped connection must be closed once, neither left open nor closed again.
            EXPECT_EQ(server.connections.front()->closes, 1) << row.name;
            continue;
        }
        ASSERT_FALSE(result.has_value()) << row.name;
        const MailError* error = mailError(result.error());
        ASSERT_NE(error, nullptr) << row.name;
        // Only the kind of error is compared for a refused sign-in, so the empty text in that row
        // plays no part.
        if (row.drop == Drop::refusedLogin) {
            EXPECT_TRUE(error->is<MailError::AuthenticationFailed>()) << row.name;
        } else {
            EXPECT_EQ(*error, *row.error) << row.name;
        }
        if (row.drop == Drop::afterCopy) {
            // Sending the command again could leave two copies in the target mailbox.
            EXPECT_EQ(server.sent("UID COPY").size(), 1u);
        }
    }
}

// After a network change the next operation runs with a read time-out of at most 20 seconds, so a
// dead connection shows up soon. A success or the passing of a minute brings back the normal 90.
TEST(AccountSessionWrapper, ShortReadTimeoutForAMinuteAfterANetworkChange) {
    asio::io_context context;
    ScriptedSessionServer server;
    server.handler = [](const std::string& tag, const std::string& command, ScriptedSessionConnection&) -> std::string {
        if (command.starts_with("STATUS")) return statusReply(tag);
        return {};
    };
    VirtualClock clock(context);
    AccountSession session(context.get_executor(), fakeAccount(), fixedPassword(), server.factory(),
                           std::shared_ptr<Clock>(&clock, [](Clock*) {}));
    // Reads the time-out that was in force when the command was sent, which may differ from the
    // connection's present one.
    const auto lastStatusTimeout = [&] { return server.sent("STATUS").back().readTimeout; };

    ASSERT_TRUE(sessiontest::run(context, session.status("INBOX")).has_value());
    EXPECT_EQ(lastStatusTimeout(), 90);

    sessiontest::run(context, session.networkDidChange());
    EXPECT_FALSE(session.isConnected());
    EXPECT_EQ(server.connections[0]->closes, 1);
    // The old connection is closed without a LOGOUT, whose answer might never arrive over a
    // network that has changed.
    EXPECT_TRUE(server.sent("LOGOUT").empty());

    // Ten seconds is well inside the minute, so the short time-out must apply to the new
    // connection from its sign-in on.
    clock.advance(10s);
    ASSERT_TRUE(sessiontest::run(context, session.status("INBOX")).has_value());
    EXPECT_EQ(server.connections.size(), 2u);
    EXPECT_LE(server.sent("LOGIN").back().readTimeout, 20);  // opened with the short time-out
    EXPECT_LE(lastStatusTimeout(), 20);
    EXPECT_EQ(server.connections[1]->timeout, 90);  // given back after the success
    ASSERT_TRUE(sessiontest::run(context, session.status("INBOX")).has_value());
    EXPECT_EQ(lastStatusTimeout(), 90);  // the change was cleared by the success

    sessiontest::run(context, session.networkDidChange());
    // One second past the minute, with no success in between: here the time alone ends the short
    // time-out.
    clock.advance(61s);
    ASSERT_TRUE(sessiontest::run(context, session.status("INBOX")).has_value());
    EXPECT_EQ(lastStatusTimeout(), 90);

    // Without a connection a network change only records the time.
    sessiontest::run(context, session.disconnect());
    sessiontest::run(context, session.networkDidChange());
    // The third connection came from the STATUS after the second change. This last change finds
    // nothing to close and must not open a fourth.
    EXPECT_EQ(server.connections.size(), 3u);
}

}  // namespace
}  // namespace corvane
