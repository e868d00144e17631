// The transport, its TLS verification and the certificate inspector against the harness's
// Dovecot and Postfix. The harness's throwaway CA is this process's trust anchor: OpenSSL's
// default trust store reads SSL_CERT_FILE, set before the first TLS connection. Every co_await
// stands in a statement of its own with named arguments (see EventLoopMailTransport.h).
#include <gtest/gtest.h>
#include <openssl/pem.h>
#include <openssl/x509_vfy.h>
#include <asio/io_context.hpp>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "Protocols/EventLoopMailTransport.h"
#include "Protocols/MailErrorText.h"
#include "Protocols/NetworkProblem.h"
#include "Protocols/TLSCertificateInspector.h"
#include "Protocols/TLSPinRegistry.h"
#include "Protocols/tests/TransportTestSupport.h"
#include "mailserver/MailServerTestSupport.h"

namespace corvane {
namespace {

using namespace std::chrono_literals;
using fixtures::MailServerEnv;
using fixtures::harness;

// Gives the fingerprint of the certificate's DER form, the binary encoding a server presents in
// the handshake, so it can be compared with pins and reports. Hashing the PEM text would give
// another value, one that depends on its line breaks.
std::string fingerprintOfFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    const std::string pem = text.str();
    // The BIO reads from pem without copying it, so pem has to be a named string that lives until
    // BIO_free.
    BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
    X509* certificate = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    // Checked after the BIO is freed, so the exception leaves nothing behind.
    if (certificate == nullptr) throw std::runtime_error("unreadable certificate " + path);
    // With a null output i2d_X509 only returns the length, which sizes the buffer for the second
    // call.
    const int length = i2d_X509(certificate, nullptr);
    std::vector<std::uint8_t> der(static_cast<std::size_t>(length));
    // i2d_X509 moves the pointer it is given past the bytes written, so it gets a copy and der
    // keeps its own start.
    unsigned char* cursor = der.data();
    i2d_X509(certificate, &cursor);
    X509_free(certificate);
    return TLSFingerprint::sha256Hex(der);
}

// Returns the concrete transport that Lines refers to. With TLS from the first byte, a rejected
// certificate doesn't make this throw: the tests below connect successfully and get the failure
// from the first receive().
asio::awaitable<std::shared_ptr<EventLoopMailTransport>> connectTo(std::string host, int port,
                                                                   ConnectionSecurity security) {
    static SystemClock clock;
    auto connecting = EventLoopMailTransport::connect(host, port, security, 10s, 10s, clock);
    auto connected = co_await std::move(connecting);
    if (!connected) throw std::runtime_error("connect failed: " + connected.error().description());
    co_return *connected;
}

// Reads whole lines until one satisfies `last`; all lines read, or the transport's error.
class Lines {
public:
    // Holds a reference only, so the transport must outlive this object. Use one object per
    // connection: lines that arrive early wait in its buffer for the next call.
    explicit Lines(EventLoopMailTransport& transport) : transport_(transport) {}

    // The line that satisfies the predicate is included and is the last one, so callers read it
    // with back(). Line ends are removed. On an error the lines collected so far are not returned.
    template <class Last>
    asio::awaitable<std::expected<std::vector<std::string>, TransportError>> until(Last last) {
        std::vector<std::string> lines;
        for (;;) {
            // Stops at the first match even if more complete lines are buffered; with "* OK\r\na
            // OK\r\n" and a predicate for "a " both lines are returned, while with anyLine the
            // second stays for later.
            for (auto feed = buffer_.find("\r\n"); feed != std::string::npos; feed = buffer_.find("\r\n")) {
                lines.push_back(buffer_.substr(0, feed));
                buffer_.erase(0, feed + 2);
                if (last(lines.back())) co_return lines;
            }
            auto chunk = co_await transport_.receive();
            if (!chunk) co_return std::unexpected(chunk.error());
            // An empty chunk means the peer closed the connection; it is turned into an error so
            // that callers have just one failure path.
            if (chunk->empty()) co_return std::unexpected(TransportError(MailError::connectionClosed()));
            buffer_ += *chunk;
        }
    }

private:
    EventLoopMailTransport& transport_;
    std::string buffer_;
};

// Matches anywhere within a line, so a capability is found wherever it stands in a long list.
bool contains(const std::vector<std::string>& lines, const std::string& text) {
    for (const auto& line : lines) {
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}

// Makes until() return after a single line, which is enough for an IMAP greeting.
const auto anyLine = [](const std::string&) { return true; };

TEST(TransportAgainstDovecot, AChainFromTheTrustedCAPassesByAddressAndByName) {
    const auto& env = harness();
    asio::io_context context;
    // The same server is reached once by its address and once by name, since the certificate check
    // treats the two differently.
    for (const std::string& host : {env.host(), std::string("localhost")}) {
        testing::spawn(context, [&]() -> asio::awaitable<void> {
            auto transport = co_await connectTo(host, env.imapsPort(), ConnectionSecurity::tls);
            Lines lines(*transport);
            auto greeting = co_await lines.until(anyLine);
            // gtest's own ASSERT macros contain a plain return, which a coroutine may not have;
            // hence the CO_ variant inside these lambdas.
            CO_ASSERT_TRUE(greeting.has_value());
            EXPECT_TRUE(greeting->front().starts_with("* OK")) << host << ": " << greeting->front();
            auto closed = co_await transport->close();
            EXPECT_TRUE(closed);
        });
        context.run();
        // Once run() has used up its work the context counts as stopped, and the next run() would
        // return at once without restart(). Running to the end in each round also lets the lambda
        // refer to the loop variable.
        context.restart();
    }
}

TEST(TransportAgainstDovecot, CertificateFailuresComeWithTheirCaseAndText) {
    const auto& env = harness();
    const std::string untrusted =
        "The server's security certificate isn't trusted. It may be expired or self-signed, or a Wi-Fi login "
        "page may be "
        "in the way.";
    const std::string wrongHost =
        "The server's security certificate is for a different server name. Check the server name in the "
        "account "
        "settings.";
    struct Case {
        std::string host;
        int port;
        // OpenSSL's own verification code, compared exactly so that a failure for some other
        // reason doesn't pass as the expected one.
        long verifyResult;
        std::string message;
    };
    // Expiry gives the same code by address and by name, whereas a wrong host has a code for each.
    // Both of those lead to the same text for the user.
    const Case cases[] = {
        {env.host(), env.expiredImapsPort(), X509_V_ERR_CERT_HAS_EXPIRED, untrusted},
        {"localhost", env.expiredImapsPort(), X509_V_ERR_CERT_HAS_EXPIRED, untrusted},
        // An address is checked against the certificate's addresses, not waved through.
        {env.host(), env.wrongHostImapsPort(), X509_V_ERR_IP_ADDRESS_MISMATCH, wrongHost},
        {"localhost", env.wrongHostImapsPort(), X509_V_ERR_HOSTNAME_MISMATCH, wrongHost},
    };
    asio::io_context context;
    for (const auto& c : cases) {
        testing::spawn(context, [&]() -> asio::awaitable<void> {
            auto transport = co_await connectTo(c.host, c.port, ConnectionSecurity::tls);
            // The verification failure arrives here and not at the connect, so nothing has to be
            // sent to provoke it.
            auto received = co_await transport->receive();
            CO_ASSERT_TRUE(!received);
            const auto* failure = received.error().as<TransportError::TLSFailure>();
            CO_ASSERT_TRUE(failure != nullptr);
            EXPECT_EQ(failure->verifyResult, c.verifyResult)
                << c.host << ":" << c.port << " " << failure->detail;
            // Both kinds of failure must be recognised as certificate problems, in addition to
            // having their own text.
            EXPECT_TRUE(TLSCertificateError::classify(received.error()));
            EXPECT_EQ(MailErrorText::message(received.error()), c.message);
            EXPECT_EQ(MailErrorText::shortTitle(received.error()), "Security problem");
        });
        context.run();
        context.restart();
    }
}

TEST(TransportAgainstDovecot, APinPassesAnExpiredCertificateAndAChangedOneIsAMismatch) {
    const auto& env = harness();
    // Both fingerprints come from the certificate files, independent of what the transport
    // reports.
    const std::string expiredFingerprint = fingerprintOfFile(env.expiredCertFile());
    const std::string validFingerprint = fingerprintOfFile(env.certFile());
    // The registry is shared, so what is pinned here also affects other connections in this
    // process until it is unpinned.
    auto& registry = TLSPinRegistry::shared();
    ASSERT_TRUE(registry.pin(expiredFingerprint, env.host(), env.expiredImapsPort()));
    // The pin of the expired certificate, now on the endpoint that presents the valid one.
    ASSERT_TRUE(registry.pin(expiredFingerprint, env.host(), env.imapsPort()));
    asio::io_context context;
    testing::spawn(context, [&]() -> asio::awaitable<void> {
        // This endpoint fails with an expiry error in the test above; the matching pin alone makes
        // the greeting arrive.
        auto pinned = co_await connectTo(env.host(), env.expiredImapsPort(), ConnectionSecurity::tls);
        Lines lines(*pinned);
        auto greeting = co_await lines.until(anyLine);
        CO_ASSERT_TRUE(greeting.has_value());
        EXPECT_TRUE(greeting->front().starts_with("* OK"));
        auto closed = co_await pinned->close();
        EXPECT_TRUE(closed);

        // The certificate here is valid and passes without a pin. A pin for this host and port
        // takes precedence over the trusted chain, so a different certificate is refused all the
        // same.
        auto changed = co_await connectTo(env.host(), env.imapsPort(), ConnectionSecurity::tls);
        auto received = co_await changed->receive();
        CO_ASSERT_TRUE(!received);
        // A mismatch has an error type of its own, unlike the TLSFailure that a failed chain or
        // name check gives.
        const auto* mismatch = received.error().as<TLSCertificateError>();
        CO_ASSERT_TRUE(mismatch != nullptr);
        EXPECT_EQ(mismatch->kind(), TLSCertificateError::Kind::pinMismatch);
        EXPECT_EQ(mismatch->report().host, env.host());
        EXPECT_EQ(mismatch->report().port, env.imapsPort());
        // The report describes the certificate the server presented now, not the pinned one.
        EXPECT_EQ(mismatch->report().fingerprint, validFingerprint);
        EXPECT_GE(mismatch->report().chainLength, 1);
        EXPECT_TRUE(MailErrorText::message(received.error())
                        .starts_with("The certificate of " + env.host() + " changed since you trusted it."));
    });
    context.run();
    // Removed only after the run, since both handshakes need their pins, and removed at all so
    // that later tests on these ports see the normal verification.
    registry.unpin(env.host(), env.expiredImapsPort());
    registry.unpin(env.host(), env.imapsPort());
}

TEST(TransportAgainstDovecot, STARTTLSUpgradesAnIMAPConnection) {
    const auto& env = harness();
    asio::io_context context;
    testing::spawn(context, [&]() -> asio::awaitable<void> {
        auto transport = co_await connectTo(env.host(), env.imapPort(), ConnectionSecurity::startTLS);
        Lines lines(*transport);
        auto greeting = co_await lines.until(anyLine);
        CO_ASSERT_TRUE(greeting.has_value());
        const std::string starttls = "a STARTTLS\r\n";
        auto sent = co_await transport->send(starttls);
        CO_ASSERT_TRUE(sent.has_value());
        // The tagged OK must be read before the upgrade: the server expects the TLS handshake only
        // after it, and a plain-text answer left unread would end up among the TLS bytes.
        auto answer = co_await lines.until([](const std::string& line) { return line.starts_with("a "); });
        CO_ASSERT_TRUE(answer.has_value());
        EXPECT_TRUE(answer->back().starts_with("a OK")) << answer->back();
        const std::string host = env.host();
        auto upgraded = co_await transport->upgradeToTLS(host);
        CO_ASSERT_TRUE(upgraded.has_value());
        const std::string capability = "b CAPABILITY\r\n";
        // Asked again after the upgrade, because capabilities from the plain connection no longer
        // hold; the same Lines object simply goes on with the decrypted text.
        sent = co_await transport->send(capability);
        CO_ASSERT_TRUE(sent.has_value());
        auto capabilities =
            co_await lines.until([](const std::string& line) { return line.starts_with("b "); });
        CO_ASSERT_TRUE(capabilities.has_value());
        EXPECT_TRUE(contains(*capabilities, "AUTH=PLAIN"));
        EXPECT_FALSE(contains(*capabilities, "STARTTLS")) << "offered only on a plain connection";
        const std::string logout = "c LOGOUT\r\n";
        sent = co_await transport->send(logout);
        EXPECT_TRUE(sent);
        // Waits for the tagged answer, so the server has finished the session before the
        // connection is closed.
        auto bye = co_await lines.until([](const std::string& line) { return line.starts_with("c "); });
        EXPECT_TRUE(bye);
        auto closed = co_await transport->close();
        (void)closed;
    });
    context.run();
}

TEST(TransportAgainstPostfix, STARTTLSUpgradesASubmissionConnection) {
    const auto& env = harness();
    asio::io_context context;
    // In a reply of several lines SMTP puts a hyphen after the code on all but the last:
    // "250-SIZE" goes on, "250 OK" ends it. A line shorter than four characters, such as a bare
    // "250", counts as the last, which also keeps line[3] within range.
    const auto lastReplyLine = [](const std::string& line) { return line.size() < 4 || line[3] != '-'; };
    testing::spawn(context, [&]() -> asio::awaitable<void> {
        auto transport = co_await connectTo(env.host(), env.submissionPort(), ConnectionSecurity::startTLS);
        Lines lines(*transport);
        auto greeting = co_await lines.until(lastReplyLine);
        CO_ASSERT_TRUE(greeting.has_value());
        EXPECT_TRUE(greeting->back().starts_with("220"));
        const std::string ehlo = "EHLO client.example.test\r\n";
        auto sent = co_await transport->send(ehlo);
        CO_ASSERT_TRUE(sent.has_value());
        // The whole reply is read, so the absence of AUTH is judged on the complete list and no
        // line is left over for the next answer.
        auto plain = co_await lines.until(lastReplyLine);
        CO_ASSERT_TRUE(plain.has_value());
        EXPECT_FALSE(contains(*plain, "AUTH")) << "sign-in only after STARTTLS";
        const std::string starttls = "STARTTLS\r\n";
        sent = co_await transport->send(starttls);
        CO_ASSERT_TRUE(sent.has_value());
        auto ready = co_await lines.until(lastReplyLine);
        CO_ASSERT_TRUE(ready.has_value());
        EXPECT_TRUE(ready->back().starts_with("220"));
        const std::string host = "localhost";
        // The name given here is the one the certificate is checked against, and it may differ
        // from the address used to connect.
        auto upgraded = co_await transport->upgradeToTLS(host);
        CO_ASSERT_TRUE(upgraded.has_value());
        // SMTP starts over after STARTTLS, so the client has to greet again to learn what the
        // server offers on the encrypted connection.
        sent = co_await transport->send(ehlo);
        CO_ASSERT_TRUE(sent.has_value());
        auto secured = co_await lines.until(lastReplyLine);
        CO_ASSERT_TRUE(secured.has_value());
        EXPECT_TRUE(contains(*secured, "AUTH PLAIN LOGIN"));
        const std::string quit = "QUIT\r\n";
        sent = co_await transport->send(quit);
        EXPECT_TRUE(sent);
        auto closed = co_await transport->close();
        (void)closed;
    });
    context.run();
}

TEST(CertificateInspectorAgainstTheHarness, FetchesWhatEachServerPresents) {
    const auto& env = harness();
    const std::string validFingerprint = fingerprintOfFile(env.certFile());
    struct Case {
        const char* name;
        int port;
        ConnectionSecurity security;
        // Selects the dialogue that leads up to STARTTLS. When it is empty the inspector chooses
        // by itself; with TLS from the first byte there is no such dialogue.
        std::optional<TLSCertificateInspector::MailProtocol> protocol;
        std::string fingerprint;
    };
    // The first case matters most: an expired certificate must be fetched and reported, although
    // an ordinary connection to the same port is refused.
    const Case cases[] = {
        {"IMAPS, expired", env.expiredImapsPort(), ConnectionSecurity::tls, std::nullopt,
         fingerprintOfFile(env.expiredCertFile())},
        {"IMAP STARTTLS", env.imapPort(), ConnectionSecurity::startTLS,
         TLSCertificateInspector::MailProtocol::imap, validFingerprint},
        // Not an IMAP port: the SMTP dialogue.
        {"submission STARTTLS", env.submissionPort(), ConnectionSecurity::startTLS, std::nullopt,
         validFingerprint},
        {"SMTPS", env.smtpsPort(), ConnectionSecurity::tls, std::nullopt, validFingerprint},
    };
    asio::io_context context;
    for (const auto& c : cases) {
        testing::spawn(context, [&]() -> asio::awaitable<void> {
            const std::string host = env.host();
            const auto timeout = Clock::Duration(15s);
            auto fetching =
                TLSCertificateInspector::fetchReport(host, c.port, c.security, c.protocol, timeout);
            // The host, the timeout and the case all outlive this wait: the first two live in the
            // coroutine's frame, the case in the array outside the loop.
            auto report = co_await std::move(fetching);
            CO_ASSERT_TRUE(report.has_value());
            EXPECT_EQ(report->host, host) << c.name;
            EXPECT_EQ(report->port, c.port) << c.name;
            // Compares what came over the network with the certificate file on disk, which shows
            // that the right server answered on each port.
            EXPECT_EQ(report->fingerprint, c.fingerprint) << c.name;
            EXPECT_GE(report->chainLength, 1) << c.name;
            // Compares the full list, so an additional name fails as well as a missing one. The
            // expired certificate has to carry the same single name.
            EXPECT_TRUE(report->summary.dnsNames == std::vector<std::string>{"localhost"}) << c.name;
        });
        context.run();
        context.restart();
    }
}

}  // namespace
}  // namespace corvane
