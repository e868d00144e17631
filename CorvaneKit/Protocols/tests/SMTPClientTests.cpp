// SMTPClient against a scripted transport: each command the client sends releases the next
// scripted answer, so every exchange and every byte sent can be checked.
#include <gtest/gtest.h>
#include <asio/co_spawn.hpp>
#include <asio/io_context.hpp>

#include <deque>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Protocols/SMTPClient.h"
#include "Protocols/XOAUTH2.h"
#include "Support/Base64Strict.h"
#include "Support/tests/RunToEnd.h"

using namespace corvane;

namespace {

using corvane::testing::run;

// None of the four overrides waits on anything, so an exchange runs the same way every time. Tests
// fill the queues before a call and read the records after it. The incoming queue outlives a
// single exchange: whatever the client leaves unread is still in front of the next answer.
class ScriptedTransport final : public MailTransport {
public:
    // Chunks waiting for receive(); the greeting goes here.
    std::deque<std::string> incoming;
    // What the server answers, one entry (a list of chunks) per send() in order.
    std::deque<std::vector<std::string>> answers;
    // Once incoming is empty: this error, or else the end of the connection.
    std::optional<TransportError> readFailure;
    // Returned by close() on every call, after the call has been counted.
    std::optional<TransportError> closeFailure;

    // One entry per send() call, so size() counts commands, with the whole message data as one
    // more entry.
    std::vector<std::string> sent;
    // Empty until upgradeToTLS() is called, which lets a test prove that no handshake was started.
    std::optional<std::string> upgradedFor;
    int closeCount = 0;

    // The bytes are recorded even when no answer is left. The send itself still succeeds, and it
    // is the client's next receive() that meets readFailure or the end of the connection. Tests
    // lose a connection at a chosen step by leaving out the remaining answers.
    asio::awaitable<std::expected<void, TransportError>> send(std::string bytes) override {
        sent.push_back(std::move(bytes));
        if (!answers.empty()) {
            // Chunks are queued one by one rather than joined, because receive() hands out one per
            // call and the tests choose where a reply is cut.
            for (auto& chunk : answers.front()) incoming.push_back(std::move(chunk));
            answers.pop_front();
        }
        co_return std::expected<void, TransportError>();
    }
    asio::awaitable<std::expected<std::string, TransportError>> receive() override {
        if (!incoming.empty()) {
            std::string chunk = std::move(incoming.front());
            incoming.pop_front();
            co_return chunk;
        }
        if (readFailure) co_return std::unexpected(*readFailure);
        // The empty string stands for the end of the connection, so an empty scripted chunk would
        // look the same to the client.
        co_return std::string();
    }
    // Only the host is noted. Both queues carry on unchanged, so the answers after the upgrade are
    // simply the next entries of the same script.
    asio::awaitable<std::expected<void, TransportError>> upgradeToTLS(std::string host) override {
        upgradedFor = std::move(host);
        co_return std::expected<void, TransportError>();
    }
    asio::awaitable<std::expected<void, TransportError>> close() override {
        ++closeCount;
        if (closeFailure) co_return std::unexpected(*closeFailure);
        co_return std::expected<void, TransportError>();
    }

    std::string allSent() const {
        std::string out;
        for (const auto& bytes : sent) out += bytes;
        return out;
    }
};

// The transport is declared before the client because members are initialised in that order and
// the client is built from the pointer. The test keeps its own share of the transport so that it
// can inspect it afterwards.
struct Session {
    std::shared_ptr<ScriptedTransport> transport = std::make_shared<ScriptedTransport>();
    SMTPClient client{transport};
    std::vector<std::string> log;

    Session() {
        // The callback holds this, so a Session must stay where it was created; copying or moving
        // it would leave the client logging into the old object.
        client.setLog([this](const std::string& line) { log.push_back(line); });
    }
    // Greeting then the answers to each command, one string of reply lines per command.
    void script(std::string greeting, std::vector<std::string> replies) {
        // The server speaks first, so the greeting must be readable before any send(). The replies
        // wait in answers until a command releases them.
        transport->incoming.push_back(std::move(greeting));
        // The inner braces make a list of one chunk: a reply of several lines arrives in one piece
        // here. Tests that need cut replies fill the transport directly.
        for (auto& reply : replies) transport->answers.push_back({std::move(reply)});
    }
    // The host and client name are fixed, so the expected EHLO line is the same in every test.
    // With the default empty user no AUTH is sent, and a script for such a session ends with the
    // EHLO reply.
    std::expected<void, TransportError> open(ConnectionSecurity security, std::string user = "",
                                             std::string secret = "", bool token = false) {
        return run(client.open("smtp.example.org", security, user, secret, token, "client.example.test"));
    }
};

// Null on success, so tests assert the pointer before they dereference a named result. The result
// must outlive the pointer; a temporary passed in lives only to the end of the full expression.
const MailError* mailError(const std::expected<void, TransportError>& result) {
    return result ? nullptr : result.error().as<MailError>();
}

const std::string esmtpGreeting = "220 smtp.example.org ESMTP\r\n";
// The two EHLO replies share no extension: this one offers STARTTLS without AUTH, the next AUTH
// without STARTTLS. That shows whether the list after the upgrade replaced the first or was added
// to it.
const std::string plainEhlo = "250-smtp.example.org\r\n250-PIPELINING\r\n250 STARTTLS\r\n";
const std::string securedEhlo = "250-smtp.example.org\r\n250-SIZE 1000\r\n250 AUTH PLAIN LOGIN\r\n";

// The PLAIN message is an empty authorization identity, NUL, user, NUL, password. The NULs are
// built by count because a "\0" literal would convert to an empty string. For "u" and "p" the four
// bytes 00 75 00 70 encode to AHUAcA==.
std::string plainMessage(const std::string& user, const std::string& password) {
    return Base64Strict::encode(std::string(1, '\0') + user + std::string(1, '\0') + password);
}

}  // namespace

TEST(SMTPClient, DotStuffingDoublesLeadingDotsAndEndsLinesWithCRLF) {
    struct Case {
        std::string message;
        std::string stuffed;
    };
    // CRLF, a lone CR and a lone LF each end one line, so "\r\r\n\n" is three empty lines: CR,
    // CRLF, LF. A last line without an ending gets one before the final dot, while an empty
    // message gets the final dot alone. A dot that is the whole unterminated last line is still
    // doubled.
    const Case cases[] = {
        {"", ".\r\n"},
        {"a\r\n", "a\r\n.\r\n"},
        {"a", "a\r\n.\r\n"},
        {"a\nb\rc\r\nd", "a\r\nb\r\nc\r\nd\r\n.\r\n"},
        {"\r\r\n\n", "\r\n\r\n\r\n.\r\n"},
        // A line of a single dot inside the message must not end the data early.
        {".hidden\r\n.\r\nmiddle.dot\r\n..two\n.", "..hidden\r\n..\r\nmiddle.dot\r\n...two\r\n..\r\n.\r\n"},
        {".", "..\r\n.\r\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(SMTPClient::dotStuffed(c.message), c.stuffed) << c.message;
}

TEST(SMTPClient, AFullSessionWithSTARTTLSSignInAndMessage) {
    Session s;
    // A greeting over continuation lines, and replies cut into small chunks.
    s.transport->incoming = {"220-smtp.example.org ESMTP\r\n220-", "no UCE\r\n2", "20 ready\r\n"};
    // The ten answers match the ten sends, the message data included. The first is cut after
    // "250-smt", in the middle of a line, so the client has to join chunks before it reads a
    // reply. The script also covers 251 as an accepted recipient and a final reply that ends in a
    // bare LF.
    s.transport->answers = {{plainEhlo.substr(0, 7), plainEhlo.substr(7)},
                            {"220 2.0.0 Ready to start TLS\r\n"},
                            {securedEhlo},
                            {"235 2.7.0 Authentication successful\r\n"},
                            {"250 2.1.0 Ok\r\n"},
                            {"250 2.1.5 Ok\r\n"},
                            {"251 2.1.5 will forward\r\n"},
                            {"354 End data with <CR><LF>.<CR><LF>\r\n"},
                            {"250 2.0.0 Ok: queued as 1234\n"},
                            {"221 2.0.0 Bye\r\n"}};
    ASSERT_TRUE(s.open(ConnectionSecurity::startTLS, "alice@example.org", "s3cret pass", false));
    EXPECT_EQ(s.transport->upgradedFor, "smtp.example.org");
    // Only the second EHLO reply counts: PIPELINING and STARTTLS from before the upgrade are gone,
    // and the server's name on the first line is not an extension.
    EXPECT_EQ(s.client.extensions(), (std::vector<std::string>{"SIZE 1000", "AUTH PLAIN LOGIN"}));

    // The message already ends with CRLF, so only the final dot is added after it. Its two lines
    // that start with a dot go out as "..leading dot" and "..".
    const std::string message = "Subject: hi\r\n\r\n.leading dot\r\n.\r\nend\r\n";
    ASSERT_TRUE(run(s.client.send("alice@example.org", {"bob@example.org", "carol@example.org"}, message)));
    EXPECT_TRUE(s.client.messageDataSent());
    ASSERT_TRUE(run(s.client.quit()));
    EXPECT_EQ(s.transport->closeCount, 1);

    const std::vector<std::string> expected = {
        "EHLO client.example.test\r\n",
        "STARTTLS\r\n",
        "EHLO client.example.test\r\n",
        "AUTH PLAIN " + plainMessage("alice@example.org", "s3cret pass") + "\r\n",
        "MAIL FROM:<alice@example.org>\r\n",
        "RCPT TO:<bob@example.org>\r\n",
        "RCPT TO:<carol@example.org>\r\n",
        "DATA\r\n",
        "Subject: hi\r\n\r\n..leading dot\r\n..\r\nend\r\n.\r\n",
        "QUIT\r\n",
    };
    // Comparing the whole list fixes the order as well as the bytes: the credentials come after
    // STARTTLS and a second EHLO, and each command is a send of its own although the server
    // announced PIPELINING.
    EXPECT_EQ(s.transport->sent, expected);
    // Nine lines for ten sends: the message data is not logged, and the credentials after AUTH
    // PLAIN are replaced by asterisks.
    const std::vector<std::string> logged = {
        "C: EHLO client.example.test", "C: STARTTLS", "C: EHLO client.example.test", "C: AUTH PLAIN ****",
        "C: MAIL FROM:<alice@example.org>", "C: RCPT TO:<bob@example.org>", "C: RCPT TO:<carol@example.org>",
        "C: DATA", "C: QUIT",
    };
    EXPECT_EQ(s.log, logged);
}

TEST(SMTPClient, HELOFallbackLeavesNoExtensions) {
    {
        Session s;
        // The 500 to EHLO makes the client try HELO. A HELO reply announces nothing, so STARTTLS
        // cannot be found and open() fails instead of carrying on unencrypted.
        s.script(esmtpGreeting, {"500 5.5.1 What?\r\n", "250 smtp.example.org\r\n"});
        const auto opened = s.open(ConnectionSecurity::startTLS);
        ASSERT_TRUE(mailError(opened));
        EXPECT_EQ(*mailError(opened), MailError::tlsUnavailable());
        EXPECT_EQ(s.transport->sent.back(), "HELO client.example.test\r\n");
        EXPECT_TRUE(s.client.extensions().empty());
        EXPECT_FALSE(s.transport->upgradedFor);
    }
    {
        // Without announced mechanisms a password still goes out with PLAIN.
        Session s;
        s.script(esmtpGreeting, {"502 no\r\n", "250 ok\r\n", "235 ok\r\n"});
        ASSERT_TRUE(s.open(ConnectionSecurity::tls, "u", "p"));
        EXPECT_EQ(s.transport->sent.back(), "AUTH PLAIN " + plainMessage("u", "p") + "\r\n");
    }
    {
        // A refused HELO is the failure; a lost connection during EHLO is not retried with HELO.
        Session s;
        // The error names HELO, the last command tried, and carries its reply, not the 500 that
        // EHLO got.
        s.script(esmtpGreeting, {"500 no\r\n", "501 neither\r\n"});
        EXPECT_EQ(*mailError(s.open(ConnectionSecurity::tls)),
                  MailError::commandFailed("HELO client.example.test", "501 neither"));
        Session closed;
        // With no answers scripted, EHLO meets the end of the connection. The single recorded send
        // shows that HELO was not tried.
        closed.script(esmtpGreeting, {});
        EXPECT_EQ(*mailError(closed.open(ConnectionSecurity::tls)), MailError::connectionClosed());
        EXPECT_EQ(closed.transport->sent.size(), 1u);
    }
}

TEST(SMTPClient, BytesAfterTheSTARTTLSGoAheadCloseTheConnection) {
    // An injected reply, a continuation line, or a single byte: nothing may follow the go-ahead.
    for (const std::string injected : {"250 2.7.0 Authentication successful\r\n", "250-forged\r\n", "2"}) {
        Session s;
        s.transport->incoming.push_back(esmtpGreeting);
        // The extra bytes share a chunk with the go-ahead, so the client already holds them when
        // it would start TLS. They arrived unencrypted; if they were kept, they would be read as
        // the answer to a command sent after the handshake.
        s.transport->answers = {{plainEhlo}, {"220 go ahead\r\n" + injected}};
        const auto opened = s.open(ConnectionSecurity::startTLS, "u", "p");
        ASSERT_TRUE(mailError(opened)) << injected;
        EXPECT_EQ(*mailError(opened), MailError::plaintextAfterSTARTTLS()) << injected;
        EXPECT_FALSE(s.transport->upgradedFor);
        EXPECT_EQ(s.transport->closeCount, 1);
        // EHLO and STARTTLS only: the user and password given to open() never went out.
        EXPECT_EQ(s.transport->sent.size(), 2u);
    }
    {
        // The close's own failure does not hide the reason.
        Session s;
        s.transport->incoming.push_back(esmtpGreeting);
        s.transport->answers = {{plainEhlo}, {"220 go ahead\r\n250 x\r\n"}};
        s.transport->closeFailure = MailError::connectionClosed();
        EXPECT_EQ(*mailError(s.open(ConnectionSecurity::startTLS)), MailError::plaintextAfterSTARTTLS());
    }
    {
        Session s;
        // A refused STARTTLS ends open() with the server's reply as the error; the session does
        // not go on without TLS.
        s.script(esmtpGreeting, {plainEhlo, "454 4.7.0 TLS not available\r\n"});
        EXPECT_EQ(*mailError(s.open(ConnectionSecurity::startTLS)),
                  MailError::commandFailed("STARTTLS", "454 4.7.0 TLS not available"));
    }
}

TEST(SMTPClient, ReplyFailuresOfTheServer) {
    struct Case {
        std::string greeting;
        std::optional<TransportError> readFailure;
        MailError expected;
    };
    // The cases are a complete greeting with the wrong code, a code of too few digits, a
    // continuation line that is never finished, and a read that fails. An unfinished greeting
    // counts as a closed connection, not as a bad reply.
    const Case cases[] = {
        {"554 5.3.2 go away\r\n", std::nullopt, MailError::protocolError("SMTP greeting: 554 5.3.2 go away")},
        {"22\r\n", std::nullopt, MailError::protocolError("Bad SMTP reply: 22")},
        {"220-still greeting\r\n", std::nullopt, MailError::connectionClosed()},
        {"", MailError::timeout(), MailError::timeout()},
    };
    for (const auto& c : cases) {
        Session s;
        // An empty greeting must not be queued: receive() would return it as the end of the
        // connection and readFailure would never be reached.
        if (!c.greeting.empty()) s.transport->incoming.push_back(c.greeting);
        s.transport->readFailure = c.readFailure;
        const auto opened = s.open(ConnectionSecurity::tls);
        ASSERT_TRUE(mailError(opened)) << c.greeting;
        EXPECT_EQ(*mailError(opened), c.expected) << c.greeting;
        // No command may go out before the greeting has been accepted.
        EXPECT_TRUE(s.transport->sent.empty());
    }
}

TEST(SMTPClient, ExtensionsAndMechanismsAreReadRegardlessOfCase) {
    Session s;
    // The reply mixes lower case, the "auth=" form with an equals sign, a second AUTH line and
    // AUTHX, which merely starts like AUTH. The mechanisms still come back in upper case and in
    // the server's order.
    s.script(esmtpGreeting, {"250-smtp\r\n250-starttls\r\n250-SIZE 100\r\n250-auth=login plain\r\n"
                             "250-AUTH XOAUTH2\r\n250 AUTHX\r\n"});
    ASSERT_TRUE(s.open(ConnectionSecurity::tls));
    EXPECT_TRUE(s.client.supports("STARTTLS"));
    EXPECT_TRUE(s.client.supports("size"));
    // The name is compared with the keyword alone: "size" finds "SIZE 100", but "SIZE 1" does not,
    // although that line begins with it.
    EXPECT_FALSE(s.client.supports("SIZE 1"));
    EXPECT_FALSE(s.client.supports("START"));  // only as a whole word
    EXPECT_FALSE(s.client.supports("8BITMIME"));
    // The first AUTH line decides.
    EXPECT_EQ(s.client.authMechanisms(), (std::vector<std::string>{"LOGIN", "PLAIN"}));
}

TEST(SMTPClient, PasswordSignInPrefersPLAINThenLOGIN) {
    struct Case {
        std::string authLine;
        std::vector<std::string> replies;
        std::vector<std::string> sent;  // after EHLO
        std::vector<std::string> logged;
        std::optional<MailError> error;
    };
    const std::string user = "user@example.org";
    // The colon, the space and the non-ASCII letter must reach the server unchanged, as the same
    // bytes inside the Base64 text.
    const std::string password = "pa:ss wörd";
    // PLAIN is chosen even where the server lists LOGIN first. LOGIN sends the user and the
    // password as separate Base64 lines, each after a 334. With neither on offer, the sign-in
    // fails before any AUTH command is sent.
    const Case cases[] = {
        {"250 AUTH LOGIN PLAIN\r\n",
         {"235 ok\r\n"},
         {"AUTH PLAIN " + plainMessage(user, password) + "\r\n"},
         {"C: AUTH PLAIN ****"},
         std::nullopt},
        {"250 auth login\r\n",
         {"334 VXNlcm5hbWU6\r\n", "334 UGFzc3dvcmQ6\r\n", "235 ok\r\n"},
         {"AUTH LOGIN\r\n", Base64Strict::encode(user) + "\r\n", Base64Strict::encode(password) + "\r\n"},
         {"C: AUTH LOGIN", "C: <username>", "C: <password>"},
         std::nullopt},
        {"250 AUTH CRAM-MD5\r\n", {}, {}, {}, MailError::authenticationFailed("Server offers no supported mechanism (CRAM-MD5)")},
    };
    for (const auto& c : cases) {
        Session s;
        std::vector<std::string> replies = {"250-smtp\r\n" + c.authLine};
        replies.insert(replies.end(), c.replies.begin(), c.replies.end());
        s.script(esmtpGreeting, replies);
        const auto opened = s.open(ConnectionSecurity::tls, user, password);
        if (c.error) {
            ASSERT_TRUE(mailError(opened)) << c.authLine;
            EXPECT_EQ(*mailError(opened), *c.error);
        } else {
            EXPECT_TRUE(opened) << c.authLine;
        }
        // Dropping the first entry removes EHLO. That entry exists in each case because the
        // greeting is a good one.
        const std::vector<std::string> sentAfterEhlo(s.transport->sent.begin() + 1, s.transport->sent.end());
        EXPECT_EQ(sentAfterEhlo, c.sent) << c.authLine;
        const std::vector<std::string> loggedAfterEhlo(s.log.begin() + 1, s.log.end());
        EXPECT_EQ(loggedAfterEhlo, c.logged) << c.authLine;
    }
}

TEST(SMTPClient, RefusedPasswordsAreClassifiedByTheReply) {
    struct Case {
        std::string authLine;
        std::vector<std::string> replies;
        MailError expected;
    };
    // The first digit alone does not decide: 454 and 421 are temporary, and so is the 534 that
    // asks for a browser sign-in, while 535 is a failed sign-in. In the text of a reply of several
    // lines, the code stays on the first line with a space for its hyphen, and later lines are
    // joined by a space without their code.
    const Case cases[] = {
        {"AUTH PLAIN", {"535 5.7.8 Error: authentication failed: bad\r\n"},
         MailError::authenticationFailed("535 5.7.8 Error: authentication failed: bad")},
        {"AUTH PLAIN", {"454 4.7.0 Temporary authentication failure\r\n"},
         MailError::temporarilyRefused("454 4.7.0 Temporary authentication failure")},
        {"AUTH PLAIN",
         {"534-5.7.14 <https://accounts.example.com/signin> Please log in via your web browser\r\n"
          "534 5.7.14 and then try again.\r\n"},
         MailError::temporarilyRefused("534 5.7.14 <https://accounts.example.com/signin> Please log in via your "
                                       "web browser 5.7.14 and then try again.")},
        {"AUTH PLAIN", {"535 5.7.139 Authentication unsuccessful, SmtpClientAuthentication is disabled\r\n"},
         MailError::authenticationFailed("535 5.7.139 Authentication unsuccessful, SmtpClientAuthentication is "
                                         "disabled")},
        // Any LOGIN step can be refused; its reply, never the redacted line, is the text.
        {"AUTH LOGIN", {"334 VXNlcm5hbWU6\r\n", "421 4.7.0 Too many connections\r\n"},
         MailError::temporarilyRefused("421 4.7.0 Too many connections")},
        {"AUTH LOGIN", {"334 VXNlcm5hbWU6\r\n", "334 UGFzc3dvcmQ6\r\n", "535 5.7.8 nope\r\n"},
         MailError::authenticationFailed("535 5.7.8 nope")},
        // A lost connection is no refusal.
        {"AUTH PLAIN", {}, MailError::connectionClosed()},
    };
    for (const auto& c : cases) {
        Session s;
        std::vector<std::string> replies = {"250-smtp\r\n250 " + c.authLine + "\r\n"};
        replies.insert(replies.end(), c.replies.begin(), c.replies.end());
        s.script(esmtpGreeting, replies);
        const auto opened = s.open(ConnectionSecurity::tls, "user", "secret-password");
        ASSERT_TRUE(mailError(opened)) << c.expected.errorDescription();
        EXPECT_EQ(*mailError(opened), c.expected);
    }
}

TEST(SMTPClient, XOAUTH2SignInAndItsRefusals) {
    const std::string user = "user@example.org";
    const std::string token = "ya29.secret-token";
    const std::string challengeJSON = R"({"status":"401","schemes":"Bearer","scope":"https://mail.example.com/"})";
    const std::string challenge = Base64Strict::encode(challengeJSON);
    // Taken from the same decoder the client's code base uses, so the expected text follows its
    // wording instead of repeating it here.
    const std::string challengeMessage = XOAUTH2::ServerError::fromChallenge(challenge)->message();
    struct Case {
        std::string authLine;
        std::vector<std::string> replies;  // after EHLO
        std::optional<MailError> expected;
        // A 334 after the token carries the server's error, and the client must answer it with an
        // empty line before the final reply comes.
        bool emptyLineSent = false;
    };
    // The final reply decides, not the challenge: a 235 after one is still a success, and a 454 is
    // reported without the challenge's text. Only a failed sign-in puts the decoded text before
    // the reply, and a challenge that cannot be decoded leaves the reply alone.
    const Case cases[] = {
        {"AUTH PLAIN XOAUTH2", {"334 \r\n", "235 2.7.0 Accepted\r\n"}, std::nullopt},
        // Nothing announced: the attempt goes ahead.
        {"SIZE 1", {"334 \r\n", "235 ok\r\n"}, std::nullopt},
        {"AUTH PLAIN LOGIN", {}, MailError::authenticationFailed("The SMTP server doesn't offer XOAUTH2 sign-in (PLAIN, LOGIN).")},
        {"AUTH XOAUTH2", {"334 \r\n", "334 " + challenge + "\r\n", "535 5.7.8 Username and Password not accepted\r\n"},
         MailError::authenticationFailed(challengeMessage + " 535 5.7.8 Username and Password not accepted"), true},
        {"AUTH XOAUTH2", {"334 \r\n", "334 not base64!\r\n", "535 5.7.8 no\r\n"},
         MailError::authenticationFailed("535 5.7.8 no"), true},
        {"AUTH XOAUTH2", {"334 \r\n", "334 " + challenge + "\r\n", "454 4.7.0 later\r\n"},
         MailError::temporarilyRefused("454 4.7.0 later"), true},
        {"AUTH XOAUTH2", {"334 \r\n", "334 " + challenge + "\r\n", "235 ok\r\n"}, std::nullopt, true},
        {"AUTH XOAUTH2", {"334 \r\n", "454 4.7.0 Try again later\r\n"}, MailError::temporarilyRefused("454 4.7.0 Try again later")},
        {"AUTH XOAUTH2", {"334 \r\n", "535 5.7.3 Authentication unsuccessful\r\n"},
         MailError::authenticationFailed("535 5.7.3 Authentication unsuccessful")},
        // The command itself refused: classified like a password refusal.
        {"AUTH XOAUTH2", {"504 5.7.4 Unrecognized authentication type\r\n"},
         MailError::authenticationFailed("504 5.7.4 Unrecognized authentication type")},
    };
    for (const auto& c : cases) {
        Session s;
        std::vector<std::string> replies = {"250-smtp\r\n250 " + c.authLine + "\r\n"};
        replies.insert(replies.end(), c.replies.begin(), c.replies.end());
        s.script(esmtpGreeting, replies);
        const auto opened = s.open(ConnectionSecurity::tls, user, token, true);
        if (c.expected) {
            ASSERT_TRUE(mailError(opened)) << c.authLine;
            EXPECT_EQ(*mailError(opened), *c.expected);
        } else {
            EXPECT_TRUE(opened) << c.authLine << " " << c.replies.back();
        }
        // Where XOAUTH2 is not among the announced mechanisms, only EHLO goes out. Leaving here
        // also keeps replies.back() below from being called on an empty list.
        if (c.replies.empty()) {
            EXPECT_EQ(s.transport->sent.size(), 1u);
            continue;
        }
        ASSERT_GE(s.transport->sent.size(), 2u);
        EXPECT_EQ(s.transport->sent[1], "AUTH XOAUTH2\r\n");
        // With a single reply the AUTH command itself was refused, so there is no token line to
        // compare.
        if (c.replies.size() >= 2) {
            ASSERT_GE(s.transport->sent.size(), 3u);
            EXPECT_EQ(s.transport->sent[2], XOAUTH2::initialResponse(user, token) + "\r\n");
            // Exactly three lines even in the cases with a challenge: the empty answer to it is
            // not logged.
            EXPECT_EQ(s.log, (std::vector<std::string>{"C: EHLO client.example.test", "C: AUTH XOAUTH2", "C: <token>"}));
        }
        // Compared both ways, so an empty line sent without a challenge fails the test just as a
        // missing one does.
        EXPECT_EQ(s.transport->sent.back() == "\r\n", c.emptyLineSent) << c.replies.back();
    }
}

TEST(SMTPClient, NoSecretReachesTheLog) {
    const std::string password = "hunter2-password";
    const std::string token = "ya29.token-value";
    const std::string user = "secret.user@example.org";
    std::vector<std::string> log;
    const auto signIn = [&](const std::string& auth, std::vector<std::string> replies, const std::string& secret,
                            bool isToken) {
        Session s;
        // The EHLO reply goes in front because answers are released in the order of the sends.
        // Whether the sign-in succeeds does not matter here; refusals are included because they
        // take other paths.
        replies.insert(replies.begin(), "250-smtp\r\n250 " + auth + "\r\n");
        s.script(esmtpGreeting, replies);
        (void)s.open(ConnectionSecurity::tls, user, secret, isToken);
        log.insert(log.end(), s.log.begin(), s.log.end());
    };
    signIn("AUTH PLAIN", {"235 ok\r\n"}, password, false);
    signIn("AUTH PLAIN", {"535 5.7.8 no\r\n"}, password, false);
    signIn("AUTH LOGIN", {"334 x\r\n", "334 y\r\n", "235 ok\r\n"}, password, false);
    signIn("AUTH XOAUTH2", {"334 \r\n", "334 e30=\r\n", "535 no\r\n"}, token, true);
    // Without this, an empty log would pass the loop below. The four sign-ins give 2, 2, 4 and 3
    // lines, 11 in all.
    ASSERT_GE(log.size(), 10u);
    // The Base64 forms are listed too, since anyone can decode them, and the user name is kept out
    // of the log in the same way as the password.
    const std::vector<std::string> secrets = {
        password, token, user, Base64Strict::encode(password), Base64Strict::encode(user),
        plainMessage(user, password), XOAUTH2::initialResponse(user, token)};
    for (const auto& line : log) {
        for (const auto& secret : secrets) EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
}

TEST(SMTPClient, AddressesAreCheckedBeforeAnyCommand) {
    struct Case {
        std::string sender;
        std::vector<std::string> recipients;
        std::string text;
    };
    // The first case has a bad sender as well, so its text shows that the recipient list is
    // checked first. In the third, two good recipients precede the bad one and still nothing is
    // sent: every address is checked before MAIL FROM. In the message, CR and LF are each shown as
    // one visible symbol.
    const Case cases[] = {
        {"bad sender", {}, "No recipients"},
        {"", {"bob@example.org"}, "The sender address “” is empty. Nothing was sent."},
        {"alice@example.org", {"bob@example.org", "carol@example.org", "eve@example.org>\r\nRCPT TO:<x@y"},
         "The recipient address “eve@example.org>␤␤RCPT TO:<x@y” contains a line break or another control "
         "character. Nothing was sent."},
        {"alice@example.org", {"bob@example.org", "no-at-sign"}, "The recipient address “no-at-sign” isn't an email address. Nothing was sent."},
    };
    for (const auto& c : cases) {
        Session s;
        const auto sent = run(s.client.send(c.sender, c.recipients, "Subject: x\r\n\r\nbody\r\n"));
        ASSERT_TRUE(mailError(sent)) << c.text;
        EXPECT_EQ(*mailError(sent), MailError::protocolError(c.text));
        EXPECT_TRUE(s.transport->sent.empty());
        EXPECT_FALSE(s.client.messageDataSent());
    }
}

TEST(SMTPClient, EnvelopeRefusalsAndTheFinalReply) {
    struct Case {
        std::vector<std::string> replies;
        std::optional<MailError> expected;
        bool dataSent;
        std::size_t commandsSent;
    };
    // Each step takes its own codes: 250 or 251 for a recipient, but not 252, and only 250 after
    // the message. A refused DATA command and a refused message both name DATA in the error;
    // dataSent tells them apart.
    const Case cases[] = {
        {{"550 5.7.1 sender refused\r\n"}, MailError::commandFailed("MAIL FROM:<a@example.org>", "550 5.7.1 sender refused"), false, 1},
        // The first refused recipient ends the submission.
        {{"250 ok\r\n", "252 cannot verify\r\n"}, MailError::commandFailed("RCPT TO:<b@example.org>", "252 cannot verify"), false, 2},
        {{"250 ok\r\n", "250 ok\r\n", "550 5.1.1 unknown\r\n"}, MailError::commandFailed("RCPT TO:<c@example.org>", "550 5.1.1 unknown"), false, 3},
        {{"250 ok\r\n", "250 ok\r\n", "251 ok\r\n", "554 5.5.1 no valid recipients\r\n"}, MailError::commandFailed("DATA", "554 5.5.1 no valid recipients"), false, 4},
        {{"250 ok\r\n", "250 ok\r\n", "251 ok\r\n", "354 go\r\n", "251 odd\r\n"}, MailError::commandFailed("DATA", "251 odd"), true, 5},
        {{"250 ok\r\n", "250 ok\r\n", "251 ok\r\n", "354 go\r\n", "554-5.7.1 rejected\r\n554 5.7.1 spam\r\n"},
         MailError::commandFailed("DATA", "554 5.7.1 rejected 5.7.1 spam"), true, 5},
        // Lost after the data went out: the caller must treat the outcome as unknown.
        {{"250 ok\r\n", "250 ok\r\n", "251 ok\r\n", "354 go\r\n"}, MailError::connectionClosed(), true, 5},
        {{"250 ok\r\n", "250 ok\r\n", "251 ok\r\n", "354 go\r\n", "250 queued\r\n"}, std::nullopt, true, 5},
    };
    for (const auto& c : cases) {
        Session s;
        // No greeting and no open(): send() starts directly with MAIL FROM, so the first answer
        // belongs to it.
        for (const auto& reply : c.replies) s.transport->answers.push_back({reply});
        const auto sent = run(s.client.send("a@example.org", {"b@example.org", "c@example.org"}, "body"));
        if (c.expected) {
            ASSERT_TRUE(mailError(sent)) << c.replies.back();
            EXPECT_EQ(*mailError(sent), *c.expected);
        } else {
            EXPECT_TRUE(sent);
        }
        // The flag goes by whether the message was transmitted, not by the reply, so it is true
        // for a refusal or a lost connection after that point.
        EXPECT_EQ(s.client.messageDataSent(), c.dataSent) << c.replies.back();
        EXPECT_EQ(s.transport->sent.size(), c.commandsSent) << c.replies.back();
    }
}

TEST(SMTPClient, ALineBreakNeverEndsACommandEarly) {
    Session s;
    // The greeting is a good one, so the failure comes from the client name. The check runs before
    // the line is logged or sent, which keeps "RSET" from becoming a command of its own.
    s.script(esmtpGreeting, {"250 ok\r\n"});
    const auto opened = run(s.client.open("h", ConnectionSecurity::tls, "", "", false, "client\r\nRSET"));
    ASSERT_TRUE(mailError(opened));
    EXPECT_TRUE(mailError(opened)->is<MailError::ProtocolError>());
    EXPECT_TRUE(s.transport->sent.empty());
    EXPECT_TRUE(s.log.empty());
    // The length 6 keeps the NUL and the "x" in the string. Without it the literal would end at
    // the NUL and the command would be a plain NOOP.
    const auto nul = run(s.client.command(std::string("NOOP\0x", 6), {250, 250}));
    EXPECT_FALSE(nul);
    EXPECT_TRUE(s.transport->sent.empty());
}

TEST(SMTPClient, QuitClosesEvenWhenQUITFails) {
    Session s;
    // A refused QUIT is ignored: the connection is closed, and quit() reports success because the
    // close succeeded.
    s.transport->answers = {{"500 what\r\n"}};
    EXPECT_TRUE(run(s.client.quit()));
    EXPECT_EQ(s.transport->closeCount, 1);

    Session gone;
    // QUIT gets no answer here and the close fails too. The error that comes back is the close's
    // own, not the closed connection met while waiting for the reply. It holds a system error
    // code, so it is compared directly instead of through mailError().
    gone.transport->closeFailure = TransportError(std::make_error_code(std::errc::not_connected));
    const auto quit = run(gone.client.quit());
    ASSERT_FALSE(quit);
    EXPECT_EQ(quit.error(), TransportError(std::make_error_code(std::errc::not_connected)));
    EXPECT_EQ(gone.transport->sent, std::vector<std::string>{"QUIT\r\n"});
}
