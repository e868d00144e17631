// The certificate inspector against scripted servers on loopback (see MailTransportTests.cpp for
// the style: one coroutine plays both sides, every co_await in a statement of its own).
#include "Protocols/TLSCertificateInspector.h"

#include <gtest/gtest.h>
#include <asio/io_context.hpp>

#include "Protocols/tests/TransportTestSupport.h"

namespace corvane {
namespace {

using namespace std::chrono_literals;
using Protocol = TLSCertificateInspector::MailProtocol;
using Fetched = std::expected<TLSCertificateReport, TransportError>;

const std::string loopback = "127.0.0.1";

// An authority and a leaf certificate signed by it. `authority` has to be declared before `leaf`,
// because members are initialised in declaration order and the leaf's initialiser uses it. The
// leaf became valid three days ago for one day, so it ran out two days ago.
struct Chain {
    testing::TestCertificate authority =
        testing::makeCertificate({.commonName = "Test CA", .subjectAltName = "", .isCA = true});
    // Expired and self-issued would not matter: nothing is trusted here.
    testing::TestCertificate leaf = testing::makeCertificate({.commonName = "mail.test",
                                                              .subjectAltName = "DNS:mail.test",
                                                              .validFromSeconds = -86400 * 3,
                                                              .validForSeconds = 86400},
                                                             &authority);

    std::shared_ptr<asio::ssl::context> serverContext() const {
        return testing::serverContext(leaf, authority.certificatePEM);
    }
    // The report the inspector is expected to give for this chain. Fingerprint and summary both
    // come from the leaf, so a report about the authority's certificate would compare unequal.
    TLSCertificateReport report(int port) const {
        return TLSCertificateReport(loopback, port, leaf.fingerprint, *X509Summary::fromDER(leaf.der), 2);
    }
};

// Calls the inspector with the loopback host filled in. `clock` is held by reference while the
// coroutine is suspended, so it has to outlive the await; the tests declare it beside the
// io_context and finish running before either goes away.
asio::awaitable<Fetched> fetch(int port, ConnectionSecurity security, std::optional<Protocol> protocol,
                               Clock& clock, Clock::Duration timeout = 5s) {
    auto fetching = TLSCertificateInspector::fetchReport(loopback, port, security, protocol, timeout, clock);
    auto fetched = co_await std::move(fetching);
    co_return fetched;
}

TEST(TLSCertificateInspector, PortsChooseTheDialogue) {
    for (const int port : {143, 993, 1143, 1993})
        EXPECT_EQ(TLSCertificateInspector::protocolForPort(port), Protocol::imap);
    // Port 0 belongs to no mail service and still gives SMTP, so SMTP is the fallback for ports
    // outside the IMAP ones.
    for (const int port : {25, 465, 587, 2525, 0})
        EXPECT_EQ(TLSCertificateInspector::protocolForPort(port), Protocol::smtp);
}

TEST(TLSCertificateInspector, ReportsTheChainOfATLSServerWithoutTrustingIt) {
    asio::io_context context;
    SystemClock clock;
    testing::LoopbackServer server(context);
    const Chain chain;
    testing::spawn(context, [&]() -> asio::awaitable<void> {
        auto peer = co_await server.accept();
        auto tls = chain.serverContext();
        // An error_code is true when it holds an error. The server's handshake is expected to
        // fail, because the client leaves once it has the certificate.
        const std::error_code handshake = co_await peer->tryStartTLS(tls);
        EXPECT_TRUE(handshake) << "the inspector completes no session";
    });
    testing::spawn(context, [&]() -> asio::awaitable<void> {
        // Left empty, as no mail dialogue comes before the handshake when TLS starts with the
        // first byte.
        const std::optional<Protocol> protocol;
        auto fetching = fetch(server.port(), ConnectionSecurity::tls, protocol, clock);
        auto fetched = co_await std::move(fetching);
        // Comparing whole Fetched values covers success and failure at once; the streamed
        // description tells which error came instead of a report.
        EXPECT_EQ(fetched, Fetched(chain.report(server.port())))
            << (fetched ? "" : fetched.error().description());
    });
    context.run();
}

// An IMAP server that answers STARTTLS after an untagged line and then sends stray bytes: they are
// discarded and the capture proceeds.
TEST(TLSCertificateInspector, FollowsTheIMAPDialogue) {
    asio::io_context context;
    SystemClock clock;
    testing::LoopbackServer server(context);
    const Chain chain;
    testing::spawn(context, [&]() -> asio::awaitable<void> {
        auto peer = co_await server.accept();
        const std::string greeting = "* OK IMAP ready\r\n";
        co_await peer->write(greeting);
        auto command = co_await peer->readLine();
        // STARTTLS is the first command after the greeting. Its tag "m5" has to come back on the
        // server's answer, which is how the client tells "m5 OK" from the untagged "* NOTE" line
        // before it.
        EXPECT_EQ(command, "m5 STARTTLS");
        // Bytes after the answer but before the handshake are discarded.
        const std::string answer = "* NOTE something\r\nm5 OK Begin TLS\r\nstray bytes";
        // Answer and stray bytes go out in one write, so the client can receive them together.
        // Passed on to the TLS engine, "stray bytes" would be taken for the start of a TLS record
        // and the handshake would break before a certificate arrived.
        co_await peer->write(answer);
        auto tls = chain.serverContext();
        const std::error_code handshake = co_await peer->tryStartTLS(tls);
        EXPECT_TRUE(handshake);
    });
    testing::spawn(context, [&]() -> asio::awaitable<void> {
        // Given explicitly, since the port rule picks SMTP for a port that is not an IMAP port.
        const std::optional<Protocol> protocol = Protocol::imap;
        auto fetching = fetch(server.port(), ConnectionSecurity::startTLS, protocol, clock);
        auto fetched = co_await std::move(fetching);
        EXPECT_EQ(fetched, Fetched(chain.report(server.port())))
            << (fetched ? "" : fetched.error().description());
    });
    context.run();
}

TEST(TLSCertificateInspector, FollowsTheSMTPDialogue) {
    asio::io_context context;
    SystemClock clock;
    testing::LoopbackServer server(context);
    const Chain chain;
    testing::spawn(context, [&]() -> asio::awaitable<void> {
        auto peer = co_await server.accept();
        // "220-" marks a continuation, so the greeting ends at "220 ready". A client that stopped
        // after the first line would take "220-second" for the answer to its EHLO.
        const std::string greeting = "220-mail.test first\r\n220-second\r\n220 ready\r\n";
        co_await peer->write(greeting);
        auto ehlo = co_await peer->readLine();
        EXPECT_EQ(ehlo, "EHLO corvane.invalid");
        const std::string extensions = "250-mail.test\r\n250-PIPELINING\r\n250 STARTTLS\r\n";
        co_await peer->write(extensions);
        auto starttls = co_await peer->readLine();
        EXPECT_EQ(starttls, "STARTTLS");
        const std::string go = "220 2.0.0 Ready to start TLS\r\n";
        co_await peer->write(go);
        auto tls = chain.serverContext();
        const std::error_code handshake = co_await peer->tryStartTLS(tls);
        EXPECT_TRUE(handshake);
    });
    testing::spawn(context, [&]() -> asio::awaitable<void> {
        // Port rule: a port that is not an IMAP port means SMTP.
        const std::optional<Protocol> protocol;
        auto fetching = fetch(server.port(), ConnectionSecurity::startTLS, protocol, clock);
        auto fetched = co_await std::move(fetching);
        EXPECT_EQ(fetched, Fetched(chain.report(server.port())))
            << (fetched ? "" : fetched.error().description());
    });
    context.run();
}

// Each case plays its script against a new io_context and server, so nothing is carried over from
// the case before.
TEST(TLSCertificateInspector, DialogueFailures) {
    struct Case {
        const char* name;
        std::optional<Protocol> protocol;
        std::vector<std::string> script;  // what the server writes, one write after each line it reads
        TransportError expected;
    };
    // 70,000 bytes without a line end go beyond the longest line the inspector accepts, so the
    // expected error is about the length and not about the close that follows.
    const std::string longGreeting(70000, 'x');
    const Case cases[] = {
        {"IMAP refuses", Protocol::imap, {"* OK hi\r\n", "m5 NO not now\r\n"}, MailError::tlsUnavailable()},
        {"IMAP BAD", Protocol::imap, {"* OK hi\r\n", "m5 BAD what\r\n"}, MailError::tlsUnavailable()},
        {"SMTP refuses",
         Protocol::smtp,
         {"220 hi\r\n", "250 mail.test\r\n", "454 4.7.0 TLS not available\r\n"},
         MailError::tlsUnavailable()},
        {"line too long", Protocol::imap, {longGreeting}, MailError::protocolError("Line too long")},
        {"server hangs up", Protocol::smtp, {"220 hi\r\n", ""}, MailError::connectionClosed()},
    };
    for (const auto& c : cases) {
        asio::io_context context;
        SystemClock clock;
        testing::LoopbackServer server(context);
        testing::spawn(context, [&]() -> asio::awaitable<void> {
            auto peer = co_await server.accept();
            for (std::size_t i = 0; i < c.script.size(); ++i) {
                // The first entry is the greeting and is sent unasked; each later one waits for a
                // command. "SMTP refuses" thus sends "220 hi", reads a line, sends "250
                // mail.test", reads the next and sends the 454.
                if (i > 0) {
                    auto line = co_await peer->readLine();
                    (void)line;
                }
                // An empty entry means hanging up instead of answering. In "server hangs up" the
                // client has sent its first command and is waiting for the reply when the
                // connection closes.
                if (c.script[i].empty()) break;
                co_await peer->write(c.script[i]);
            }
            peer->close();
        });
        testing::spawn(context, [&]() -> asio::awaitable<void> {
            auto fetching = fetch(server.port(), ConnectionSecurity::startTLS, c.protocol, clock);
            auto fetched = co_await std::move(fetching);
            EXPECT_EQ(fetched, Fetched(std::unexpect, c.expected)) << c.name;
        });
        context.run();
    }
}

TEST(TLSCertificateInspector, NoneIsRefusedWithoutConnecting) {
    asio::io_context context;
    SystemClock clock;
    testing::spawn(context, [&]() -> asio::awaitable<void> {
        // Port 9 on loopback: nothing is ever contacted.
        const std::optional<Protocol> protocol;
        auto fetching = fetch(9, ConnectionSecurity::none, protocol, clock);
        auto fetched = co_await std::move(fetching);
        // The error is the one for missing TLS and not a connection failure, which shows that the
        // security mode is checked before any connect.
        EXPECT_EQ(fetched, Fetched(std::unexpect, MailError::tlsUnavailable()));
    });
    context.run();
}

// A server that accepts and never speaks: the one time-out ends the STARTTLS exchange, and with
// TLS from the first byte the wait for the certificate.
TEST(TLSCertificateInspector, ASilentServerTimesOutInVirtualTime) {
    for (const ConnectionSecurity security :
         {ConnectionSecurity(ConnectionSecurity::startTLS), ConnectionSecurity(ConnectionSecurity::tls)}) {
        asio::io_context context;
        // Time on this clock moves through advance(), so the 15 seconds pass without real waiting.
        VirtualClock clock(context);
        testing::LoopbackServer server(context);
        // Kept outside the accepting coroutine so that the connection stays open after that
        // coroutine ends. A closed connection would end the fetch with another error than the
        // time-out.
        std::unique_ptr<testing::ServerPeer> peer;
        std::optional<Fetched> fetched;
        testing::spawn(context, [&]() -> asio::awaitable<void> { peer = co_await server.accept(); });
        testing::spawn(context, [&]() -> asio::awaitable<void> {
            const std::optional<Protocol> protocol = Protocol::imap;
            auto fetching = fetch(server.port(), security, protocol, clock, 15s);
            fetched = co_await std::move(fetching);
        });
        // Until the only timer left is the one waiting for the server.
        while (!(peer && clock.pendingSleeps() == 1)) {
            // run_one() returns 0 when the context has run out of work, which also marks it as
            // stopped. Without restart() each later call would return 0 at once and the loop would
            // make no progress.
            if (context.run_one() == 0) context.restart();
        }
        // Advanced only once the fetch is asleep on its timer: a timer started after the jump
        // would have its deadline at 30 s and not fire. From 0 s, 15 s is exactly the time-out.
        clock.advance(15s);
        while (!fetched) {
            if (context.run_one() == 0) context.restart();
        }
        EXPECT_EQ(*fetched, Fetched(std::unexpect, MailError::timeout())) << security.rawValue();
        // The clock stands at just the 15 seconds added above, so the time-out needed no further
        // time.
        EXPECT_EQ(clock.monotonicNow(), Clock::TimePoint{} + 15s);
        peer->close();
    }
}

}  // namespace
}  // namespace corvane
