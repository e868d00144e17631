// SMTPClient against the harness's Postfix: submission with STARTTLS and with TLS from the first
// byte, PLAIN and LOGIN, refusals, and messages read back from the recipient's INBOX over IMAPS
// with a raw exchange. Every co_await stands in a statement of its own with named arguments.
#include <gtest/gtest.h>
#include <asio/co_spawn.hpp>
#include <asio/io_context.hpp>
#include <asio/steady_timer.hpp>
#include <asio/use_awaitable.hpp>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "MIME/MessageComposer.h"
#include "MIME/ParsedMessage.h"
#include "Protocols/EventLoopMailTransport.h"
#include "Protocols/SMTPClient.h"
#include "Protocols/tests/TransportTestSupport.h"
#include "Support/Clock.h"
#include "Support/Uuid.h"
#include "mailserver/MailServerTestSupport.h"

namespace corvane {
namespace {

using namespace std::chrono_literals;
using fixtures::MailServerEnv;
using fixtures::harness;

// Sent in EHLO by each client in these tests, and repeated in the expected log lines below, so the
// two can't drift apart.
const std::string clientName = "client.corvane.test";

// The parameters are values because an asio awaitable starts only when it is awaited: the frame
// keeps its own host until then. A connection that fails becomes an exception here, so the callers
// go on with a connected transport and need no check of their own.
asio::awaitable<std::shared_ptr<MailTransport>> connectTo(std::string host, int port, ConnectionSecurity security) {
    static SystemClock clock;
    // Static, so the clock outlives this coroutine's frame and serves every connection made here.
    auto connecting = EventLoopMailTransport::connect(host, port, security, 10s, 10s, clock);
    auto connected = co_await std::move(connecting);
    if (!connected) throw std::runtime_error("connect failed: " + connected.error().description());
    co_return std::shared_ptr<MailTransport>(*connected);
}

// Shows the client a server that announces LOGIN alone, so the LOGIN steps run against Postfix.
class LoginOnlyTransport final : public MailTransport {
public:
    // The inner transport is shared, not borrowed, so it lives at least as long as this wrapper.
    // Sending, the TLS upgrade and closing go straight through; just the received text is changed.
    explicit LoginOnlyTransport(std::shared_ptr<MailTransport> inner) : inner_(std::move(inner)) {}
    asio::awaitable<std::expected<void, TransportError>> send(std::string bytes) override {
        auto sending = inner_->send(std::move(bytes));
        co_return co_await std::move(sending);
    }
    asio::awaitable<std::expected<std::string, TransportError>> receive() override {
        auto receiving = inner_->receive();
        auto chunk = co_await std::move(receiving);
        if (chunk) {
            // Each pass rewrites the first remaining match, and "AUTH LOGIN" doesn't contain the
            // searched text, so the loop ends. The 16 is the length of "AUTH PLAIN LOGIN":
            // "250-AUTH PLAIN LOGIN" becomes "250-AUTH LOGIN", and the bytes around it stay as
            // they were.
            for (auto at = chunk->find("AUTH PLAIN LOGIN"); at != std::string::npos; at = chunk->find("AUTH PLAIN LOGIN"))
                chunk->replace(at, 16, "AUTH LOGIN");
        }
        // An error passes through unchanged, as does a chunk without the announcement, so the
        // client sees the real server in everything else.
        co_return chunk;
    }
    asio::awaitable<std::expected<void, TransportError>> upgradeToTLS(std::string host) override {
        auto upgrading = inner_->upgradeToTLS(std::move(host));
        co_return co_await std::move(upgrading);
    }
    asio::awaitable<std::expected<void, TransportError>> close() override {
        auto closing = inner_->close();
        co_return co_await std::move(closing);
    }

private:
    std::shared_ptr<MailTransport> inner_;
};

// A minimal IMAP exchange over TLS: enough to find a message by its Message-ID and fetch it.
class RawIMAP {
public:
    // One exchange at a time: the buffer and the tag counter belong to a single conversation, and
    // until() hands out bytes in the order they arrived.
    explicit RawIMAP(std::shared_ptr<MailTransport> transport) : transport_(std::move(transport)) {}

    // Everything received up to and including the first line that begins with `prefix`.
    asio::awaitable<std::string> until(std::string prefix) {
        // Each round scans the buffer from its start again, so a line split over two chunks is
        // recognised once its end has arrived. With "* 1 EXISTS\r\nzq3 OK\r\n" and the prefix "zq3
        // ", the first line ends at 10 and doesn't match, the next starts at 12 and ends at 18,
        // and the first 20 bytes are returned.
        for (;;) {
            for (std::size_t start = 0;;) {
                const auto end = buffer_.find("\r\n", start);
                if (end == std::string::npos) break;
                if (buffer_.compare(start, prefix.size(), prefix) == 0) {
                    std::string answer = buffer_.substr(0, end + 2);
                    // Bytes after the matching line stay for the next call; dropping them would
                    // lose an answer that came in the same chunk.
                    buffer_.erase(0, end + 2);
                    co_return answer;
                }
                start = end + 2;
            }
            auto receiving = transport_->receive();
            auto chunk = co_await std::move(receiving);
            // An empty chunk counts as the end of the stream. Without this check the loop would go
            // on waiting for a line that can't come any more.
            if (!chunk || chunk->empty()) throw std::runtime_error("IMAP connection ended");
            buffer_ += *chunk;
        }
    }

    // Sends `command` under a fresh tag and returns everything up to the tagged answer.
    asio::awaitable<std::string> exchange(std::string command) {
        // The counter is raised first, so the tags run zq1, zq2 and so on. The trailing space is
        // part of the tag used for matching: "zq1 " doesn't match a line that starts with "zq10 ".
        const std::string tag = "zq" + std::to_string(++tags_) + " ";
        auto sending = transport_->send(tag + command + "\r\n");
        auto sent = co_await std::move(sending);
        if (!sent) throw std::runtime_error("IMAP send failed");
        auto reading = until(tag);
        co_return co_await std::move(reading);
    }

private:
    std::shared_ptr<MailTransport> transport_;
    std::string buffer_;
    int tags_ = 0;
};

// The bytes of the message with `messageID` in the user's INBOX, waiting for the delivery.
asio::awaitable<std::optional<std::string>> fetchDelivered(fixtures::MailServerUser user, std::string messageID) {
    const auto& env = harness();
    auto connecting = connectTo(env.host(), env.imapsPort(), ConnectionSecurity::tls);
    auto transport = co_await std::move(connecting);
    RawIMAP imap(transport);
    // The greeting must be taken out of the buffer before the first command, so that the LOGIN
    // answer doesn't begin with it.
    auto greeting = imap.until("* ");
    co_await std::move(greeting);
    auto loggingIn = imap.exchange("LOGIN \"" + user.name + "\" \"" + user.password + "\"");
    const std::string login = co_await std::move(loggingIn);
    if (login.find(" OK") == std::string::npos) throw std::runtime_error("IMAP login failed: " + login);
    std::optional<std::string> found;
    asio::steady_timer timer(co_await asio::this_coro::executor);
    // At most 100 rounds with a pause of 100 ms after each miss, so roughly ten seconds plus the
    // round trips. Postfix accepts a message before it is delivered, hence the first searches may
    // well find nothing.
    for (int attempt = 0; attempt < 100 && !found; ++attempt) {
        // Opened anew in each round so that the search sees mail delivered since the last one.
        // EXAMINE opens the mailbox read-only, so looking changes nothing in it.
        auto examining = imap.exchange("EXAMINE INBOX");
        co_await std::move(examining);
        auto searching = imap.exchange("UID SEARCH HEADER Message-ID \"" + messageID + "\"");
        const std::string search = co_await std::move(searching);
        // The space at the end matters: a search without hits is answered by a bare "* SEARCH" and
        // the line end, which doesn't match and leads to another round.
        const auto listed = search.find("* SEARCH ");
        if (listed == std::string::npos) {
            timer.expires_after(100ms);
            co_await timer.async_wait(asio::use_awaitable);
            continue;
        }
        // 9 is the length of "* SEARCH ". From "* SEARCH 12 15\r\n" the UID becomes "12": it ends
        // at the first space or carriage return, so one hit and several are both handled, and the
        // first is used.
        const auto first = listed + 9;
        const std::string uid = search.substr(first, search.find_first_of(" \r", first) - first);
        // PEEK fetches the body without setting the \Seen flag.
        auto fetching = imap.exchange("UID FETCH " + uid + " BODY.PEEK[]");
        const std::string fetched = co_await std::move(fetching);
        // The body comes as a literal: its byte count in braces, a line end, then exactly that
        // many bytes. For "{2048}\r\n" the size is 2048 and the content starts 3 bytes after the
        // closing brace's position. Cutting by count leaves out the closing parenthesis and the
        // tagged line that follow the message.
        const auto open = fetched.find('{');
        const auto close = fetched.find("}\r\n", open);
        if (open == std::string::npos || close == std::string::npos) throw std::runtime_error("no literal: " + fetched);
        const auto size = std::stoul(fetched.substr(open + 1, close - open - 1));
        found = fetched.substr(close + 3, size);
    }
    auto loggingOut = imap.exchange("LOGOUT");
    co_await std::move(loggingOut);
    // Closed here because this connection is separate from the one that sent the message, and an
    // open one would keep the context running.
    auto closing = transport->close();
    auto closed = co_await std::move(closing);
    (void)closed;
    co_return found;
}

// The body holds a line with a lone dot and lines that start with dots. In SMTP a lone dot ends
// the message, so these lines arrive intact only if the client doubles leading dots and the server
// removes them again.
OutgoingMessage messageFor(const fixtures::MailServerUser& from, const fixtures::MailServerUser& to,
                           const std::string& subject) {
    return OutgoingMessage(MailAddress(std::string_view("Alice"), from.address),
                           {MailAddress(std::nullopt, to.address)}, {}, {}, subject,
                           "Hello Bob,\n.\n.a line with a leading dot\n..and two\nbye\n", std::nullopt, {},
                           corvane::currentDate());
}

// The random part keeps messages of different runs apart for a reader of the mailbox;
// fetchDelivered searches by Message-ID, not by subject.
std::string uniqueSubject(const std::string& what) { return what + " " + Uuid::random().string(); }

// Returns when the context has no work left, so the work may refer to the caller's locals, and the
// caller can read the results directly afterwards.
void runOn(asio::io_context& context, auto work) {
    testing::spawn(context, std::move(work));
    context.run();
}

// What one submission gave; the connection is closed whatever happened (an open one would keep
// the context running), and the message is read back from the recipient's INBOX when accepted.
struct Submission {
    // Two levels: an empty optional means the step was never finished, a filled one holds its
    // success or its error. When opening fails, sent and delivered stay empty.
    std::optional<std::expected<void, TransportError>> opened;
    std::optional<std::expected<void, TransportError>> sent;
    std::optional<std::string> delivered;
    std::vector<std::string> log;
    bool announcedAuth = false;
    bool announcedSTARTTLS = false;
};

// The bytes are what goes over the wire; the message itself supplies the recipients and the
// Message-ID to search for. Results go into out as each step ends, so out must live until the
// context has finished.
asio::awaitable<void> submit(std::shared_ptr<MailTransport> transport, ConnectionSecurity security,
                             OutgoingMessage message, std::string bytes, Submission& out) {
    const auto& env = harness();
    SMTPClient client(std::move(transport));
    // Set before open(), otherwise the first EHLO and the sign-in would be missing from the log.
    client.setLog([&out](const std::string& line) { out.log.push_back(line); });
    auto opening = client.open(env.host(), security, env.alice().name, env.alice().password, false, clientName);
    out.opened = co_await std::move(opening);
    // Read once open() is over, so with STARTTLS these are the extensions announced on the
    // encrypted connection.
    out.announcedAuth = client.supports("AUTH");
    out.announcedSTARTTLS = client.supports("STARTTLS");
    if (*out.opened) {
        auto sending = client.send(env.alice().address, message.allRecipients(), bytes);
        out.sent = co_await std::move(sending);
    }
    // Reached after a refused open or send as well, and before the IMAP search, so the SMTP
    // connection isn't held during the polling.
    auto quitting = client.quit();
    auto quit = co_await std::move(quitting);
    (void)quit;
    if (out.sent && *out.sent) {
        auto fetching = fetchDelivered(env.bob(), message.messageID);
        out.delivered = co_await std::move(fetching);
    }
}

TEST(SMTPClientAgainstPostfix, STARTTLSAndPLAINDeliverAMessageWithAttachmentsIntact) {
    const auto& env = harness();
    OutgoingMessage message = messageFor(env.alice(), env.bob(), uniqueSubject("attachments"));
    std::string binary;
    // 7919 is odd, so 256 consecutive values of i give each byte value once: 0, 239, 222 and so
    // on. The attachment thus holds NUL, CR, LF and bytes above 127. The largest product, 69999 *
    // 7919, still fits a 32-bit int.
    for (int i = 0; i < 70000; ++i) binary += static_cast<char>((i * 7919) % 256);
    // Three different hazards for the encoding: arbitrary bytes, text with lines that begin with
    // or consist of a dot, and a filename and content outside ASCII.
    message.attachments = {
        OutgoingAttachment(Uuid::random(), "data.bin", "application/octet-stream", binary),
        OutgoingAttachment(Uuid::random(), "notes.txt", "text/plain", ".starts with a dot\r\n.\r\nend\r\n"),
        OutgoingAttachment(Uuid::random(), "Grüße.txt", "text/plain", "ünïcödé\n"),
    };
    // Composed once, so the delivered copy is compared with the very bytes that were sent.
    const std::string bytes = MessageComposer::compose(message, "UTC");
    Submission submission;
    asio::io_context context;
    runOn(context, [&]() -> asio::awaitable<void> {
        auto connecting = connectTo(env.host(), env.submissionPort(), ConnectionSecurity::startTLS);
        auto transport = co_await std::move(connecting);
        auto submitting = submit(transport, ConnectionSecurity::startTLS, message, bytes, submission);
        co_await std::move(submitting);
    });
    ASSERT_TRUE(submission.opened && *submission.opened) << submission.opened->error().description();
    ASSERT_TRUE(submission.sent && *submission.sent) << submission.sent->error().description();
    EXPECT_TRUE(submission.announcedAuth);
    EXPECT_FALSE(submission.announcedSTARTTLS) << "the second EHLO's extensions replace the first";
    // The whole log is compared, so an additional, missing or reordered command fails the test. It
    // also shows that the credentials are masked and that the message content after DATA isn't
    // logged.
    EXPECT_EQ(submission.log,
              (std::vector<std::string>{"C: EHLO " + clientName, "C: STARTTLS", "C: EHLO " + clientName,
                                        "C: AUTH PLAIN ****", "C: MAIL FROM:<" + env.alice().address + ">",
                                        "C: RCPT TO:<" + env.bob().address + ">", "C: DATA", "C: QUIT"}));
    const auto& delivered = submission.delivered;
    ASSERT_TRUE(delivered);
    // The servers only put their trace fields in front.
    EXPECT_TRUE(delivered->ends_with(bytes)) << delivered->substr(0, 2000);
    const ParsedMessage parsed(*delivered);
    // Must stop the test on a wrong count, since the loop indexes three elements.
    ASSERT_EQ(parsed.attachments.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(parsed.attachments[i].filename, message.attachments[i].filename);
        EXPECT_EQ(parsed.attachments[i].data, message.attachments[i].data) << message.attachments[i].filename;
    }
}

TEST(SMTPClientAgainstPostfix, ImplicitTLSAndLOGINDeliverAMessage) {
    const auto& env = harness();
    const OutgoingMessage message = messageFor(env.alice(), env.bob(), uniqueSubject("login"));
    const std::string bytes = MessageComposer::compose(message, "UTC");
    Submission submission;
    asio::io_context context;
    runOn(context, [&]() -> asio::awaitable<void> {
        auto connecting = connectTo(env.host(), env.smtpsPort(), ConnectionSecurity::tls);
        auto connected = co_await std::move(connecting);
        // The wrapper hides PLAIN from the client while Postfix still offers both, so the client
        // has to take the LOGIN path.
        auto transport = std::make_shared<LoginOnlyTransport>(connected);
        auto submitting = submit(transport, ConnectionSecurity::tls, message, bytes, submission);
        co_await std::move(submitting);
    });
    ASSERT_TRUE(submission.opened && *submission.opened) << submission.opened->error().description();
    ASSERT_TRUE(submission.sent && *submission.sent) << submission.sent->error().description();
    const auto& log = submission.log;
    // The next check reads the entries 1 to 3, which needs at least four.
    ASSERT_GE(log.size(), 4u);
    // Entry 0 comes before the sign-in. Authentication follows at once as entry 1, because TLS is
    // already in place and no STARTTLS is needed. Name and password are logged as placeholders.
    EXPECT_EQ(std::vector<std::string>(log.begin() + 1, log.begin() + 4),
              (std::vector<std::string>{"C: AUTH LOGIN", "C: <username>", "C: <password>"}));
    const auto& delivered = submission.delivered;
    ASSERT_TRUE(delivered);
    EXPECT_TRUE(delivered->ends_with(bytes)) << *delivered;
}

TEST(SMTPClientAgainstPostfix, RefusalsComeWithTheirKind) {
    const auto& env = harness();
    std::optional<std::expected<void, TransportError>> signIn;
    std::optional<std::expected<void, TransportError>> relayOpen;
    std::optional<std::expected<void, TransportError>> relaySend;
    // Starts as true so that the final check passes only if messageDataSent() really answered
    // false.
    bool relayDataSent = true;
    asio::io_context context;
    // Every connection is closed whatever happened: an open one would keep the context running.
    runOn(context, [&]() -> asio::awaitable<void> {
        auto connecting = connectTo(env.host(), env.smtpsPort(), ConnectionSecurity::tls);
        auto transport = co_await std::move(connecting);
        SMTPClient client(transport);
        auto opening = client.open(env.host(), ConnectionSecurity::tls, env.alice().name, "wrong password", false,
                                   clientName);
        signIn = co_await std::move(opening);
        auto quitting = client.quit();
        auto quit = co_await std::move(quitting);
        (void)quit;

        // Signed in, but the address is not one this server delivers to.
        auto reconnecting = connectTo(env.host(), env.submissionPort(), ConnectionSecurity::startTLS);
        auto again = co_await std::move(reconnecting);
        SMTPClient relay(again);
        auto reopening = relay.open(env.host(), ConnectionSecurity::startTLS, env.alice().name, env.alice().password,
                                    false, clientName);
        relayOpen = co_await std::move(reopening);
        // Without a session there is nothing to send on; relaySend then stays empty and the
        // assertions after the run report it.
        if (*relayOpen) {
            auto sending = relay.send(env.alice().address, {"someone@elsewhere.test"}, "Subject: x\r\n\r\nx\r\n");
            relaySend = co_await std::move(sending);
            // Asked before quit(), while the client's last exchange is still the refused send.
            relayDataSent = relay.messageDataSent();
        }
        auto quittingAgain = relay.quit();
        auto quitAgain = co_await std::move(quittingAgain);
        (void)quitAgain;
    });

    ASSERT_TRUE(signIn && !*signIn);
    // The error is unwrapped in two steps, first to a MailError and then to its case, each checked
    // before it is used.
    const auto* error = signIn->error().as<MailError>();
    ASSERT_TRUE(error != nullptr) << signIn->error().description();
    // Postfix words it "535 5.7.8 Error: authentication failed: (reason unavailable)": a wrong
    // password, so the user is asked again rather than retried later.
    const auto* refused = error->as<MailError::AuthenticationFailed>();
    ASSERT_TRUE(refused != nullptr) << error->errorDescription();
    EXPECT_TRUE(refused->text.starts_with("535 5.7.8 ")) << refused->text;

    ASSERT_TRUE(relayOpen && *relayOpen) << relayOpen->error().description();
    ASSERT_TRUE(relaySend && !*relaySend);
    const auto* relayError = relaySend->error().as<MailError>();
    ASSERT_TRUE(relayError != nullptr) << relaySend->error().description();
    const auto* failed = relayError->as<MailError::CommandFailed>();
    ASSERT_TRUE(failed != nullptr) << relayError->errorDescription();
    // The refused command is kept in the error. Postfix turned the recipient down at RCPT, before
    // DATA, which is why no message content may have been sent.
    EXPECT_EQ(failed->command, "RCPT TO:<someone@elsewhere.test>");
    EXPECT_TRUE(failed->response.starts_with("554 5.7.1")) << failed->response;
    EXPECT_FALSE(relayDataSent);
}

}  // namespace
}  // namespace corvane
