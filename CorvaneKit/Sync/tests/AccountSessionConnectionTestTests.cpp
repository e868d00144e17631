// The account connection test against in-memory IMAP and SMTP servers: which step of which server
// fails with which text, which connections were opened by then, and what cannot fail the test any
// more.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "SignIn/OAuthTokenSet.h"
#include "Sync/tests/AccountSessionOpsHarness.h"

using namespace corvane;
using namespace corvane::opstest;

namespace {

using Strings = std::vector<std::string>;

// Runs each row against fresh fake servers, so nothing sent or opened in one row counts in
// another. A row fixes the error and the failing server, and also how many connections were
// opened, which shows how far the test got: 0 and 0 means the credential was turned down before
// any connection, 1 and 0 that it ended at IMAP.
TEST(AccountSessionConnectionTestTest, FailsAtTheFirstFailingStepWithItsText) {
    MailAccount microsoft = fakeAccount();
    microsoft.auth = AccountAuth::oauth(OAuthProvider::microsoft);
    OAuthTokenSet tokens;
    tokens.accessToken = "at";
    tokens.refreshToken = "rt";
    // A real serialised token set, passed below as if it were a typed password. It must not be
    // empty, or that row would try an empty password instead.
    const std::string storedTokens = tokens.serialized();
    ASSERT_FALSE(storedTokens.empty());

    using IMAPHandler = std::function<std::optional<FakeReply>(const FakeIMAPServer::Command&)>;
    using SMTPHandler = std::function<std::optional<FakeSMTPReply>(const std::string&)>;
    const IMAPHandler refuseLogin = [](const FakeIMAPServer::Command& command) -> std::optional<FakeReply> {
        if (command.text.starts_with("LOGIN"))
            return FakeReply{"", "NO [AUTHENTICATIONFAILED] Authentication failed."};
        return std::nullopt;
    };
    // Builds a handler that overrides just the commands starting with the prefix: "AUTH" catches
    // the command whatever mechanism and data follow. Prefix and reply are captured by value
    // because the handler outlives this call.
    const auto smtpAnswer = [](std::string prefix, FakeSMTPReply reply) -> SMTPHandler {
        return [prefix, reply](const std::string& command) -> std::optional<FakeSMTPReply> {
            if (command.starts_with(prefix)) return reply;
            return std::nullopt;
        };
    };
    // Stands for "SMTP was never opened", which a 0 could not, since 0 means it was opened before
    // any LOGOUT.
    constexpr std::size_t none = std::numeric_limits<std::size_t>::max();
    using Server = TLSCertificateInspector::MailProtocol;

    struct Row {
        std::string name;
        MailAccount account;
        MailCredential credential;
        IMAPHandler imap;
        SMTPHandler smtp;
        std::optional<MailError> error;  // nullopt: the test passes
        std::optional<Server> failedServer;
        std::size_t imapConnections;
        std::size_t smtpConnections;
    };
    const MailCredential password = MailCredential::password("pw");
    // An SMTP reply ends in CRLF, but the expected error text does not. Both QUIT rows expect a
    // pass, because by then the login has been accepted.
    const std::vector<Row> rows = {
        {"both servers accept", fakeAccount(), password, {}, {}, std::nullopt, std::nullopt, 1, 1},
        {"a password for a Microsoft account", microsoft, password, {}, {},
         MailError::authenticationFailed(
             "This account signs in with Microsoft. Sign in again in Settings ▸ Accounts."),
         Server::imap, 0, 0},
        {"a stored sign-in token set as the password", fakeAccount(), MailCredential::password(storedTokens), {}, {},
         MailError::authenticationFailed("This account signs in with a sign-in token, not a password. Enter the "
                                         "password again in Settings ▸ Accounts."),
         Server::imap, 0, 0},
        {"IMAP refuses the password", fakeAccount(), password, refuseLogin, {},
         MailError::authenticationFailed("NO [AUTHENTICATIONFAILED] Authentication failed."), Server::imap, 1, 0},
        {"IMAP accepts, SMTP refuses the password", fakeAccount(), password, {},
         smtpAnswer("AUTH", {"535 5.7.8 Error: authentication failed\r\n"}),
         MailError::authenticationFailed("535 5.7.8 Error: authentication failed"), Server::smtp, 1, 1},
        {"QUIT answered with an error", fakeAccount(), password, {},
         smtpAnswer("QUIT", {"500 5.5.2 Error: bad syntax\r\n"}), std::nullopt, std::nullopt, 1, 1},
        {"connection dropped at QUIT", fakeAccount(), password, {}, smtpAnswer("QUIT", {"", true}), std::nullopt,
         std::nullopt, 1, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SessionHarness harness;
        harness.server->handler = row.imap;
        FakeSMTPServer smtp;
        smtp.handler = row.smtp;
        // How many IMAP LOGOUTs had been sent when the SMTP connection was opened.
        std::size_t logoutsBeforeSMTP = none;
        // Wraps the harness's routing to take the LOGOUT count at the moment of opening; counted
        // after the run, it could not show which came first.
        TransportFactory factory = [&, routed = harness.factoryWith(smtp)](std::string host, int port,
                                                                           ConnectionSecurity security) {
            if (host == row.account.smtp.host) logoutsBeforeSMTP = harness.server->sent("LOGOUT").size();
            return routed(std::move(host), port, security);
        };

        auto result = harness.run(AccountSession::testServers(row.account, row.credential, factory));
        if (row.error) {
            // Asserted, not just expected, because the next lines read the error, which a
            // successful result does not have.
            ASSERT_FALSE(result.has_value());
            const MailError* error = mailErrorIn(result.error().error);
            ASSERT_NE(error, nullptr);
            EXPECT_EQ(*error, *row.error) << error->errorDescription();
            EXPECT_EQ(result.error().server, row.failedServer);
        } else {
            EXPECT_TRUE(result.has_value());
        }
        EXPECT_EQ(harness.server->transports.size(), row.imapConnections);
        // Must hold before the transport is indexed below.
        ASSERT_EQ(smtp.transports.size(), row.smtpConnections);
        if (row.smtpConnections == 0) continue;

        // INBOX was listed and the IMAP side logged out before SMTP was opened; the SMTP
        // connection is closed whatever QUIT brought.
        EXPECT_EQ(harness.operations(), (Strings{"LIST \"\" \"INBOX\"", "LOGOUT"}));
        EXPECT_EQ(logoutsBeforeSMTP, 1u);
        EXPECT_EQ(smtp.transports[0]->closes, 1);
        // QUIT follows only an accepted login: the row refused with 535 sends none, yet its
        // connection is still closed once.
        EXPECT_EQ(smtp.sent("QUIT").size(), row.error ? 0u : 1u);
    }
}

}  // namespace
