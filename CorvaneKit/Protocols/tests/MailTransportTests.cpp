// The transport against a scripted server on loopback. Each test runs client and server steps in
// one coroutine, in the order of the conversation, on the test's own io_context. Every co_await
// stands in a statement of its own with named arguments (GCC 12 and temporaries, see
// EventLoopMailTransport.h).
#include "Protocols/EventLoopMailTransport.h"

#include <gtest/gtest.h>
#include <openssl/x509_vfy.h>
#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/post.hpp>
#include <asio/strand.hpp>
#include <asio/thread_pool.hpp>
#include <asio/use_awaitable.hpp>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <typeinfo>

#include "Protocols/EventLoopMailTransportConnection.h"
#include "Protocols/IMAPClient.h"
#include "Protocols/MailErrorText.h"
#include "Protocols/NetworkProblem.h"
#include "Protocols/SMTPClient.h"
#include "Protocols/TLSPinRegistry.h"
#include "Protocols/tests/TransportTestSupport.h"

namespace corvane {
namespace {

using namespace std::chrono_literals;
using testing::LoopbackServer;
using testing::ServerPeer;
using Received = std::expected<std::string, TransportError>;

// This is both the address the tests connect to and the default host of PinGuard. Pins are kept by
// host and port, so the two have to agree for a pin to apply.
const std::string loopback = "127.0.0.1";

// Connects to the test's server and throws on failure, so callers can use the transport without a
// check. The connect time-out is fixed at 5 seconds; the read time-out can be chosen, because
// several tests measure it.
asio::awaitable<std::shared_ptr<EventLoopMailTransport>> connectTo(int port, ConnectionSecurity security,
                                                                   Clock& clock,
                                                                   Clock::Duration readTimeout = 5s) {
    auto connecting = EventLoopMailTransport::connect(loopback, port, security, 5s, readTimeout, clock);
    auto connected = co_await std::move(connecting);
    if (!connected) throw std::runtime_error("connect failed: " + connected.error().description());
    co_return *connected;
}

// A self-signed certificate that is expired and names another host: only a pin can make it pass.
const testing::TestCertificate& oddCertificate() {
    // The validity starts ten days back and lasts one day, so it ended nine days ago. The
    // certificate is made once and kept: a new one at each call would have another fingerprint
    // than the one pinned.
    static const auto certificate = testing::makeCertificate({.commonName = "elsewhere.example",
                                                              .subjectAltName = "DNS:elsewhere.example",
                                                              .validFromSeconds = -86400 * 10,
                                                              .validForSeconds = 86400});
    return certificate;
}

// Holds a pin for as long as a test needs it. The registry is shared by the whole process and the
// system may hand out a port again, so a pin left behind could reach a later test that counts on
// the ordinary verification.
class PinGuard {
public:
    PinGuard(const std::string& fingerprint, int port, std::string host = loopback)
        : host_(std::move(host)), port_(port) {
        // A refused pin is recorded as a failure here, where the cause is plain, instead of
        // showing up only as a failed handshake later.
        EXPECT_TRUE(TLSPinRegistry::shared().pin(fingerprint, host_, port));
    }
    ~PinGuard() { TLSPinRegistry::shared().unpin(host_, port_); }

private:
    std::string host_;
    int port_;
};

TEST(MailTransport, TLSFromTheFirstByteOnAPinnedEndpointAcceptsItsOddCertificate) {
    asio::io_context context;
    SystemClock clock;
    LoopbackServer server(context);
    PinGuard pin(oddCertificate().fingerprint, server.port());
    // The lambda captures the test's locals by reference. That holds because context.run() below
    // returns only when the coroutine has ended, while those locals still exist.
    testing::spawn(context, [&]() -> asio::awaitable<void> {
        // connectTo() has to return before the TLS handshake is done. The server's half runs a few
        // lines further down in this same coroutine, so waiting for it here would block for good.
        auto transport = co_await connectTo(server.port(), ConnectionSecurity::tls, clock);
        auto peer = co_await server.accept();
        auto tls = testing::serverContext(oddCertificate());
        co_await peer->startTLS(tls);
        const std::string greeting = "* OK ready\r\n";
        co_await peer->write(greeting);
        // The server's one short write is expected back as one chunk, in clear text although it
        // crossed the wire encrypted.
        auto received = co_await transport->receive();
        EXPECT_EQ(received, Received(greeting)) << "decrypted";
        const std::string command = "a1 NOOP\r\n";
        auto sent = co_await transport->send(command);
        EXPECT_TRUE(sent);
        auto line = co_await peer->readLine();
        EXPECT_EQ(line, "a1 NOOP");
        auto closed = co_await transport->close();
        EXPECT_TRUE(closed);
        // Waits until the server has seen the client's close, so the test covers the end of the
        // connection too and not just the result of close().
        co_await peer->waitForClose();
    });
    context.run();
}

TEST(MailTransport, TheServerNameIsSentForNamesOnly) {
    asio::io_context context;
    SystemClock clock;
    LoopbackServer server(context);
    const std::pair<std::string, std::optional<std::string>> cases[] = {{"localhost", "localhost"},
                                                                        {loopback, std::nullopt}};
    for (const auto& [host, sent] : cases) {
        PinGuard pin(oddCertificate().fingerprint, server.port(), host);
        testing::spawn(context, [&]() -> asio::awaitable<void> {
            auto connecting =
                EventLoopMailTransport::connect(host, server.port(), ConnectionSecurity::tls, 5s, 5s, clock);
            auto transport = co_await std::move(connecting);
            CO_ASSERT_TRUE(transport.has_value());
            auto peer = co_await server.accept();
            auto tls = testing::serverContext(oddCertificate());
            co_await peer->startTLS(tls);
            // The name travels in the client's first handshake message, so it can be read only
            // after startTLS() has run.
            EXPECT_EQ(peer->serverName(), sent) << host;
            auto closed = co_await (*transport)->close();
            EXPECT_TRUE(closed);
            co_await peer->waitForClose();
        });
        context.run();
        // Once run() has returned for lack of work the context counts as stopped, and the next
        // round's run() would return at once without this.
        context.restart();
    }
}

TEST(MailTransport, APinnedEndpointShowingAnotherCertificateReportsThePinMismatch) {
    asio::io_context context;
    SystemClock clock;
    LoopbackServer server(context);
    // A certificate authority made for this test, which signs the certificate the server shows.
    // What is presented is therefore not self-signed, and a mismatch with the pin has to be
    // reported all the same.
    const auto authority =
        testing::makeCertificate({.commonName = "Test CA", .subjectAltName = "", .isCA = true});
    const auto presented = testing::makeCertificate({}, &authority);
    // The pin names a certificate that the server doesn't show.
    PinGuard pin(oddCertificate().fingerprint, server.port());
    testing::spawn(context, [&]() -> asio::awaitable<void> {
        auto transport = co_await connectTo(server.port(), ConnectionSecurity::tls, clock);
        auto peer = co_await server.accept();
        auto tls = testing::serverContext(presented, authority.certificatePEM);
        // The client breaks off the handshake, so the server's half must fail as well.
        // tryStartTLS() hands that back as an error code, which the test can check.
        const std::error_code handshake = co_await peer->tryStartTLS(tls);
        EXPECT_TRUE(handshake);
        // The expected report carries the fingerprint and summary of the certificate the server
        // presented, not of the pinned one.
        const TransportError expected = TLSCertificateError::pinMismatch(TLSCertificateReport(
            "127.0.0.1", server.port(), presented.fingerprint, *X509Summary::fromDER(presented.der), 2));
        // The failure has to last: a second read must give the same error again, not an end of
        // stream or a time-out that would hide the cause.
        for (int i = 0; i < 2; ++i) {
            auto received = co_await transport->receive();
            EXPECT_EQ(received, Received(std::unexpect, expected));
        }
        const std::string command = "a1 NOOP\r\n";
        auto sent = co_await transport->send(command);
        // CO_ASSERT_TRUE ends the coroutine when it fails, which keeps sent.error() from being
        // read on a send that succeeded.
        CO_ASSERT_TRUE(!sent);
        EXPECT_EQ(sent.error(), expected);
        EXPECT_TRUE(TLSCertificateError::classify(sent.error()));
        peer->close();
    });
    context.run();
}

// There is no PinGuard here, so the certificate has to pass the usual checks of OpenSSL, and being
// self-signed it can't.
TEST(MailTransport, ASelfSignedCertificateFailsTheOrdinaryVerification) {
    asio::io_context context;
    SystemClock clock;
    LoopbackServer server(context);
    testing::spawn(context, [&]() -> asio::awaitable<void> {
        auto transport = co_await connectTo(server.port(), ConnectionSecurity::tls, clock);
        auto peer = co_await server.accept();
        auto tls = testing::serverContext(testing::makeCertificate({}));
        const std::error_code handshake = co_await peer->tryStartTLS(tls);
        EXPECT_TRUE(handshake);
        auto received = co_await transport->receive();
        CO_ASSERT_TRUE(!received);
        // as() gives a pointer to the kind of failure asked for, and the check that follows ends
        // the test before a null one is used.
        const auto* failure = received.error().as<TransportError::TLSFailure>();
        CO_ASSERT_TRUE(failure != nullptr);
        // The reason OpenSSL gave must survive in the error. This value means that the server's
        // own certificate, at depth 0 of the chain, is self-signed.
        EXPECT_EQ(failure->verifyResult, X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT);
        EXPECT_TRUE(TLSCertificateError::classify(received.error()));
        EXPECT_EQ(NetworkProblem::fromError(received.error()), NetworkProblem::certificateUntrusted());
        EXPECT_EQ(MailErrorText::message(received.error()),
                  "The server's security certificate isn't trusted. It may be expired or self-signed, or a "
                  "Wi-Fi login "
                  "page may be in the way.");
        EXPECT_EQ(MailErrorText::shortTitle(received.error()), "Security problem");
        peer->close();
    });
    context.run();
}

TEST(MailTransport, STARTTLSPutsTLSUnderTheFollowingTraffic) {
    asio::io_context context;
    SystemClock clock;
    LoopbackServer server(context);
    PinGuard pin(oddCertificate().fingerprint, server.port());
    testing::spawn(context, [&]() -> asio::awaitable<void> {
        // With startTLS the connection begins in clear text: the greeting below passes before
        // either side has set up TLS.
        auto transport = co_await connectTo(server.port(), ConnectionSecurity::startTLS, clock);
        auto peer = co_await server.accept();
        const std::string greeting = "* OK plain\r\n";
        co_await peer->write(greeting);
        auto received = co_await transport->receive();
        EXPECT_EQ(received, Received(greeting));
        const std::string starttls = "a STARTTLS\r\n";
        auto sent = co_await transport->send(starttls);
        EXPECT_TRUE(sent);
        auto line = co_await peer->readLine();
        EXPECT_EQ(line, "a STARTTLS");
        const std::string go = "a OK begin\r\n";
        co_await peer->write(go);
        // The server's go-ahead has to be read before the upgrade. Clear text that still waits
        // unread at that moment makes upgradeToTLS() fail, as the next test shows.
        received = co_await transport->receive();
        EXPECT_EQ(received, Received(go));
        // Success here says that the transport has switched over, not that the handshake is
        // complete: the server takes up its half only in the lines that follow.
        auto upgraded = co_await transport->upgradeToTLS(loopback);
        EXPECT_TRUE(upgraded);
        auto tls = testing::serverContext(oddCertificate());
        co_await peer->startTLS(tls);
        const std::string noop = "b NOOP\r\n";
        // From here on the server reads and writes through TLS, so the line it gets below would
        // not arrive intact if the client had gone on in clear text.
        sent = co_await transport->send(noop);
        EXPECT_TRUE(sent);
        line = co_await peer->readLine();
        EXPECT_EQ(line, "b NOOP");
        const std::string done = "b OK done\r\n";
        co_await peer->write(done);
        received = co_await transport->receive();
        EXPECT_EQ(received, Received(done));
        auto closed = co_await transport->close();
        EXPECT_TRUE(closed);
        co_await peer->waitForClose();
    });
    context.run();
}

TEST(MailTransport, PlaintextAfterTheSTARTTLSAnswerIsRefusedAndTheConnectionClosed) {
    asio::io_context context;
    SystemClock clock;
    LoopbackServer server(context);
    testing::spawn(context, [&]() -> asio::awaitable<void> {
        auto transport = co_await connectTo(server.port(), ConnectionSecurity::startTLS, clock);
        auto peer = co_await server.accept();
        const std::string go = "a OK begin\r\n";
        co_await peer->write(go);
        auto received = co_await transport->receive();
        EXPECT_EQ(received, Received(go));
        // Whether the transport has read these bytes yet or they still wait in the socket, they
        // arrived before TLS and nobody consumed them.
        const std::string injected = "* CAPABILITY IMAP4rev1 AUTH=PLAIN\r\n";
        // This line follows the go-ahead without being read. If it were kept across the upgrade,
        // it would later pass for something the server had said under TLS.
        co_await peer->write(injected);
        auto upgraded = co_await transport->upgradeToTLS(loopback);
        // The expected value stands in parentheses of its own, because the comma between its
        // template arguments would otherwise split the macro's arguments.
        EXPECT_EQ(upgraded,
                  (std::expected<void, TransportError>(std::unexpect, MailError::plaintextAfterSTARTTLS())));
        // The unread line must not come out after the refusal: an empty chunk is how the transport
        // reports the end of the stream.
        received = co_await transport->receive();
        EXPECT_EQ(received, Received(""));
        // The refused upgrade has already closed the connection, so this second close has nothing
        // left to close and reports failure.
        auto closed = co_await transport->close();
        EXPECT_FALSE(closed) << "closed already";
        co_await peer->waitForClose();
    });
    context.run();
}

TEST(MailTransport, AReadTimesOutInVirtualTimeAndLateDataComesWithTheNextRead) {
    asio::io_context context;
    // Time stands still on this clock until the test moves it, so the one-second time-out is exact
    // and costs no real waiting.
    VirtualClock clock(context);
    LoopbackServer server(context);
    bool waiting = false;
    bool done = false;
    testing::spawn(context, [&]() -> asio::awaitable<void> {
        // The transport starts with a read time-out of 30 seconds, so a read that ends after one
        // second proves that setReadTimeout() took effect.
        auto transport = co_await connectTo(server.port(), ConnectionSecurity::none, clock, 30s);
        transport->setReadTimeout(1);
        auto peer = co_await server.accept();
        waiting = true;
        auto first = co_await transport->receive();
        EXPECT_EQ(first, Received(std::unexpect, MailError::timeout()));
        EXPECT_EQ(clock.monotonicNow(), Clock::TimePoint{} + 1s);
        const std::string late = "late\r\n";
        co_await peer->write(late);
        // A time-out ends the one read that was waiting, not the connection: the line sent
        // afterwards comes whole with the next read.
        auto second = co_await transport->receive();
        EXPECT_EQ(second, Received(late));
        auto closed = co_await transport->close();
        EXPECT_TRUE(closed);
        co_await peer->waitForClose();
        done = true;
    });
    // Run until the read waits on its one-second timer (the connect timer has gone by then).
    while (!(waiting && clock.pendingSleeps() == 1 && clock.nextDeadline() == Clock::TimePoint{} + 1s)) {
        // run_one() returns 0 when the context has run out of work, and it would go on doing so.
        // restart() lets the loop pick up work that comes later.
        if (context.run_one() == 0) context.restart();
    }
    // Time may move only once the read's timer is set. Moved earlier, the deadline would count
    // from 1 second and fall at 2, and the check of monotonicNow() would fail.
    clock.advance(1s);
    while (!done) {
        if (context.run_one() == 0) context.restart();
    }
    EXPECT_EQ(clock.pendingSleeps(), 0u) << "an answered wait leaves no timer behind";
}

// Each read times out after its own time-out from its own start, whatever an earlier read that
// was answered in time waited for: a longer one before does not make it late, a shorter one
// before does not end it early.
TEST(MailTransport, EachReadTimesOutAfterItsOwnTimeOutWhateverTheAnsweredReadBeforeIt) {
    struct Case {
        Clock::Duration answered;
        Clock::Duration next;
    };
    // The clock still stands at zero when the second read starts, so its deadline is simply
    // c.next. With 30 and then 2 seconds the read has to end at 2, and with 2 and then 30 at 30,
    // whatever became of the first read's timer.
    for (const Case c : {Case{30s, 2s}, Case{2s, 30s}, Case{5s, 5s}}) {
        asio::io_context context;
        VirtualClock clock(context);
        LoopbackServer server(context);
        ServerPeer* peer = nullptr;
        bool firstWaits = false;
        bool nextWaits = false;
        bool done = false;
        testing::spawn(context, [&]() -> asio::awaitable<void> {
            auto transport = co_await connectTo(server.port(), ConnectionSecurity::none, clock);
            auto accepted = co_await server.accept();
            // A plain pointer lets the code outside the coroutine write to the client while the
            // coroutine waits in receive(). The object stays owned by accepted, which lives until
            // the coroutine ends.
            peer = accepted.get();
            // setReadTimeout() takes seconds as a floating-point number, so the clock's duration
            // is converted: 30s becomes 30.0.
            transport->setReadTimeout(std::chrono::duration<double>(c.answered).count());
            firstWaits = true;
            auto first = co_await transport->receive();
            EXPECT_EQ(first, Received("a\r\n"));
            transport->setReadTimeout(std::chrono::duration<double>(c.next).count());
            nextWaits = true;
            auto next = co_await transport->receive();
            EXPECT_EQ(next, Received(std::unexpect, MailError::timeout()));
            EXPECT_EQ(clock.monotonicNow(), Clock::TimePoint{} + c.next);
            auto closed = co_await transport->close();
            EXPECT_TRUE(closed);
            done = true;
        });
        // Waits until the first read's own deadline is the next one due. That shows its timer is
        // set, so the answer sent below really reaches a read that is waiting.
        while (!(firstWaits && clock.nextDeadline() == Clock::TimePoint{} + c.answered)) {
            if (context.run_one() == 0) context.restart();
        }
        // The client's coroutine is held up in its first read, so the server's answer needs a
        // coroutine of its own.
        testing::spawn(context, peer->write("a\r\n"));
        while (!nextWaits) {
            if (context.run_one() == 0) context.restart();
        }
        // Time moves to the second read's deadline and no further, so a read that is still timed
        // by a longer wait before it stays pending and is noticed.
        clock.advanceTo(Clock::TimePoint{} + c.next);
        // The rounds are bounded so that a read which misses its deadline gives a failed check
        // instead of a test that hangs.
        for (int round = 0; round < 100 && !done; ++round) {
            context.restart();
            context.poll();
        }
        EXPECT_TRUE(done) << "the read did not end at its own time-out";
        // Whatever went wrong, the read ends for good now.
        clock.advance(60s);
        // The coroutine refers to locals of this loop pass, so it has to finish before they go out
        // of scope, even after a failed check.
        while (!done) {
            if (context.run_one() == 0) context.restart();
        }
        // Lets the clock finish sleeps that are already due or cancelled before the remaining ones
        // are counted.
        clock.runReady();
        EXPECT_EQ(clock.pendingSleeps(), 0u) << "a closed transport leaves no timer behind";
    }
}

TEST(MailTransport, ReadTimeoutIsAtLeastOneSecond) {
    asio::io_context context;
    SystemClock clock;
    LoopbackServer server(context);
    testing::spawn(context, [&]() -> asio::awaitable<void> {
        auto transport = co_await connectTo(server.port(), ConnectionSecurity::none, clock);
        auto peer = co_await server.accept();
        // connectTo() asks for 5s when no read time-out is given, and the getter reports it in
        // seconds.
        EXPECT_EQ(transport->readTimeout(), 5.0);
        // Pairs of the value set and the value read back. Values below 1 are raised to 1 and
        // larger ones stay as they are, fractions included. NaN needs its own row, as every
        // ordering comparison with it is false and a careless lower bound would let it through.
        const std::pair<double, double> cases[] = {
            {0.2, 1.0}, {20, 20.0}, {std::nan(""), 1.0}, {-3, 1.0}, {1.5, 1.5}};
        for (const auto& [set, read] : cases) {
            transport->setReadTimeout(set);
            EXPECT_EQ(transport->readTimeout(), read) << set;
        }
        auto closed = co_await transport->close();
        EXPECT_TRUE(closed);
        co_await peer->waitForClose();
    });
    context.run();
}

TEST(MailTransport, TheServersCloseEndsReadsAfterTheQueuedDataAndCloseThenFails) {
    asio::io_context context;
    SystemClock clock;
    LoopbackServer server(context);
    testing::spawn(context, [&]() -> asio::awaitable<void> {
        auto transport = co_await connectTo(server.port(), ConnectionSecurity::none, clock);
        auto peer = co_await server.accept();
        const std::string empty;
        // There is nothing to put on the wire for an empty string, so the send must complete by
        // itself instead of waiting for a write that has no bytes.
        auto sent = co_await transport->send(empty);
        EXPECT_TRUE(sent) << "an empty write completes";
        const std::string bye = "* BYE\r\n";
        co_await peer->write(bye);
        // The server closes right behind its last line. What was sent before the close still has
        // to reach the reader, ahead of the end of the stream.
        peer->close();
        std::string received;
        // TCP keeps no message boundaries, so the line may come in pieces; they are gathered until
        // an empty chunk marks the end.
        for (;;) {
            auto chunk = co_await transport->receive();
            EXPECT_TRUE(chunk);
            // A failed read leaves the loop as well, since asking again would only repeat the
            // failure.
            if (!chunk || chunk->empty()) break;
            received += *chunk;
        }
        EXPECT_EQ(received, bye);
        // The end of the stream is lasting: a further read gives the empty chunk again rather than
        // waiting for data.
        auto after = co_await transport->receive();
        EXPECT_EQ(after, Received(""));
        auto closed = co_await transport->close();
        // close() reports that the server was gone first, and the error has to be one that
        // NetworkProblem recognises as a lost connection.
        CO_ASSERT_TRUE(!closed);
        EXPECT_EQ(NetworkProblem::fromError(closed.error()), NetworkProblem::connectionLost());
        const std::string late = "x";
        sent = co_await transport->send(late);
        EXPECT_FALSE(sent);
    });
    context.run();
}

// The connection takes its own strand on the caller's context, whatever kind of executor the
// caller runs on: a plain one, a strand over the context's executor, over a type-erased one or over
// a thread pool's (the server side stays on the test's context).
TEST(MailTransport, ConnectsFromAnyKindOfCallerExecutor) {
    asio::io_context context;
    asio::thread_pool pool(1);
    // A caller on a Strand (as an account session is) shares it with its connection, so that a
    // chunk read for it or a send is a call within one strand; any other gets a strand of its own.
    struct Caller {
        // sharesItsStrand tells whether the connection must run on the caller's own strand instead
        // of a new one.
        const char* name;
        asio::any_io_executor executor;
        bool sharesItsStrand;
    };
    // Only the third caller is of the exact type Strand, a strand over a type-erased executor. The
    // second is a strand as well, but over the context's concrete executor type, which makes it a
    // different C++ type that the connection can't take over.
    const std::vector<Caller> callers = {
        {"the context's executor", context.get_executor(), false},
        {"a strand over the context's executor", asio::make_strand(context), false},
        {"a strand over a type-erased executor",
         asio::make_strand(asio::any_io_executor(context.get_executor())), true},
        {"a strand over a thread pool's executor", asio::make_strand(pool), false},
    };
    SystemClock clock;
    LoopbackServer server(context);
    for (const auto& [name, caller, sharesItsStrand] : callers) {
        bool answered = false;
        // The caller on the thread pool has its work outside this context. Without the guard run()
        // could return while the client is between two steps and nothing is queued here.
        auto running = asio::make_work_guard(context);
        // The coroutine is started on the caller's executor, because that is where the transport
        // finds out what kind of executor it was called from.
        asio::co_spawn(
            caller,
            [&]() -> asio::awaitable<void> {
                auto transport = co_await connectTo(server.port(), ConnectionSecurity::none, clock);
                const Strand& used = transport->connection()->strand;
                // The type is compared first, since target() gives a null pointer for any other
                // type. Equal strands then mean one shared queue of handlers, not just two strands
                // of the same kind.
                const bool shared =
                    caller.target_type() == typeid(Strand) && *caller.target<Strand>() == used;
                EXPECT_EQ(shared, sharesItsStrand) << name;
                // The server's objects belong to the test's context, so each of their steps is
                // started there. The client may be running on the pool's thread at that moment and
                // only waits for the result.
                auto accepting = asio::co_spawn(context, server.accept(), asio::use_awaitable);
                auto peer = co_await std::move(accepting);
                const std::string noop = "a1 NOOP\r\n";
                auto sent = co_await transport->send(noop);
                EXPECT_TRUE(sent);
                auto reading = asio::co_spawn(context, peer->readLine(), asio::use_awaitable);
                auto line = co_await std::move(reading);
                EXPECT_EQ(line + "\r\n", noop);
                const std::string ok = "a1 OK\r\n";
                auto writing = asio::co_spawn(context, peer->write(ok), asio::use_awaitable);
                co_await std::move(writing);
                auto received = co_await transport->receive();
                answered = received == Received(ok);
                auto closing = transport->close();
                (void)co_await std::move(closing);
            },
            [&](std::exception_ptr error) {
                // The guard is released once the coroutine is over, and on the context itself.
                // run() can't return before that, so answered has its final value when it is
                // checked.
                asio::post(context, [&running] { running.reset(); });
                if (error) std::rethrow_exception(error);
            });
        context.restart();
        context.run();
        EXPECT_TRUE(answered) << name;
    }
    // Waits for the pool's thread to finish before the objects it may have used are destroyed.
    pool.join();
}

// What a person reads about a server that resets the connection in mid-conversation (at MAIL
// FROM, at an IMAP command), over the real socket and TLS layers: the mail error texts' sentence,
// never the socket layer's own ("asio.system: Connection reset by peer").
TEST(MailTransport, AConnectionResetInMidConversationReadsAsALostConnection) {
    struct Case {
        const char* name;
        bool smtp;
        ConnectionSecurity security;
    };
    // Each protocol is reset once over the bare socket and once over TLS, because a different
    // layer reports the failure in each case, and the person must read the same sentence.
    const Case cases[] = {
        {"SMTP at MAIL FROM", true, ConnectionSecurity::none},
        {"SMTP at MAIL FROM over TLS", true, ConnectionSecurity::tls},
        {"IMAP at a command", false, ConnectionSecurity::none},
        {"IMAP at a command over TLS", false, ConnectionSecurity::tls},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        asio::io_context context;
        SystemClock clock;
        LoopbackServer server(context);
        // The pin matters only to the two TLS cases; the plain ones have no certificate to check.
        PinGuard pin(oddCertificate().fingerprint, server.port());
        // Set by the client's coroutine and checked after run() has ended. If it stays empty, the
        // command succeeded in spite of the reset.
        std::optional<TransportError> failure;
        // The server has a coroutine of its own here, unlike in most tests: the mail clients hold
        // several exchanges within one call, so the server's steps can't be placed between theirs.
        testing::spawn(context, [&]() -> asio::awaitable<void> {
            auto peer = co_await server.accept();
            if (c.security == ConnectionSecurity::tls) {
                auto tls = testing::serverContext(oddCertificate());
                co_await peer->startTLS(tls);
            }
            const std::string greeting = c.smtp ? "220 ready\r\n" : "* OK ready\r\n";
            co_await peer->write(greeting);
            if (c.smtp) {
                auto ehlo = co_await peer->readLine();
                EXPECT_EQ(ehlo, "EHLO client.example");
                const std::string hello = "250 hello\r\n";
                co_await peer->write(hello);
            }
            auto command = co_await peer->readLine();
            // The lengths fit the two commands. "MAIL FROM:" has 10 characters and an address
            // follows it, so only the start is compared. "A0001 NOOP" also has 10, and taking 11
            // makes one character too many show up.
            EXPECT_EQ(command.substr(0, c.smtp ? 10 : 11), c.smtp ? "MAIL FROM:" : "A0001 NOOP");
            // The connection is dropped with a reset instead of an orderly close, while the client
            // waits for the answer to its command.
            peer->reset();
        });
        testing::spawn(context, [&]() -> asio::awaitable<void> {
            auto transport = co_await connectTo(server.port(), c.security, clock);
            if (c.smtp) {
                SMTPClient client(transport);
                // The last argument is the name the client gives in its EHLO, which the server's
                // side above checks.
                auto opening = client.open(loopback, c.security, "", "", false, "client.example");
                auto opened = co_await std::move(opening);
                CO_ASSERT_TRUE(opened);
                std::vector<std::string> recipients{"bob@example.com"};
                auto sending = client.send("alice@example.com", recipients, "Subject: hi\r\n\r\nhi\r\n");
                auto sent = co_await std::move(sending);
                if (!sent) failure = sent.error();
            } else {
                IMAPClient client(transport);
                auto starting = client.start();
                auto started = co_await std::move(starting);
                CO_ASSERT_TRUE(started);
                auto nooping = client.noop();
                auto result = co_await std::move(nooping);
                // The IMAP client's error can hold more than transport errors. std::get throws for
                // another alternative, so a wrong kind of failure doesn't slip through.
                if (!result) failure = std::get<TransportError>(result.error());
            }
        });
        context.run();
        ASSERT_TRUE(failure);
        EXPECT_EQ(MailErrorText::message(*failure), "The connection to the mail server was lost.")
            << failure->description();
        EXPECT_EQ(MailErrorText::shortTitle(*failure), "Can't connect") << failure->description();
    }
}

TEST(MailTransport, ConnectFailuresNameWhatFailed) {
    asio::io_context context;
    SystemClock clock;
    // A port that was just free: nobody listens there.
    int port = 0;
    {
        // Port 0 makes the system choose a free port. The probe is closed at the end of the block,
        // so a connection to that number is refused at once instead of timing out.
        asio::ip::tcp::acceptor probe(context, asio::ip::tcp::endpoint(asio::ip::make_address(loopback), 0));
        port = probe.local_endpoint().port();
    }
    testing::spawn(context, [&]() -> asio::awaitable<void> {
        auto connecting =
            EventLoopMailTransport::connect(loopback, port, ConnectionSecurity::tls, 5s, 5s, clock);
        auto refused = co_await std::move(connecting);
        CO_ASSERT_TRUE(!refused);
        const auto* failure = refused.error().as<TransportError::ConnectFailure>();
        // A literal address needs no look-up and leads to a single attempt, so the list of
        // attempts must have exactly one entry.
        CO_ASSERT_TRUE(failure != nullptr && failure->attempts.size() == 1);
        EXPECT_EQ(failure->attempts[0].error, asio::error::connection_refused);
        EXPECT_EQ(MailErrorText::message(refused.error()),
                  "The mail server refused the connection. Check the server name and port.");

        // A long connect time-out: the look-up answers first, also where no name server answers.
        const std::string nowhere = "nowhere.invalid";
        // Names under .invalid are reserved so that they don't exist, which makes the look-up fail
        // on every machine.
        auto looking = EventLoopMailTransport::connect(nowhere, 993, ConnectionSecurity::tls, 60s, 5s, clock);
        auto unknown = co_await std::move(looking);
        CO_ASSERT_TRUE(!unknown);
        // The problem carries the host that was asked for, so the person can be told which name
        // was not found.
        EXPECT_EQ(NetworkProblem::fromError(unknown.error()), NetworkProblem::hostNotFound(nowhere));
    });
    context.run();
}

TEST(MailTransport, APortOutsideTheRangeIsRefusedBeforeAnyLookUp) {
    asio::io_context context;
    // Time doesn't move in this test, so no time-out can end a connection attempt that was started
    // by mistake.
    VirtualClock clock(context);
    // A host that can't be looked up: any look-up would fail with hostNotFound instead.
    const std::string host = "nowhere.invalid";
    // The large values show that the port is checked before it is narrowed. 4294968289 is 2 to the
    // power of 32 plus 993, so cut to 32 bits it would pass as 993, and 70000 cut to 16 bits would
    // become 4464.
    const std::int64_t cases[] = {0, -1, -993, 65536, 70000, 4294968289LL, std::numeric_limits<std::int64_t>::min(),
                                  std::numeric_limits<std::int64_t>::max()};
    for (const std::int64_t port : cases) {
        testing::spawn(context, [&]() -> asio::awaitable<void> {
            auto connecting = EventLoopMailTransport::connect(host, port, ConnectionSecurity::tls, 5s, 5s, clock);
            auto refused = co_await std::move(connecting);
            // The app's factory hands the account's number through unnarrowed.
            auto viaFactory = defaultTransportFactory(host, port, ConnectionSecurity::tls);
            auto factoryRefused = co_await std::move(viaFactory);
            CO_ASSERT_TRUE(!refused && !factoryRefused);
            // Both ways in must refuse alike, so the range check applies to the app's own route as
            // well as to a direct connect.
            EXPECT_EQ(factoryRefused.error(), refused.error());
            EXPECT_TRUE(refused.error().is<MailError>()) << port << ": " << refused.error().description();
            const std::string message = MailErrorText::message(refused.error());
            // The blank after the number makes sure that the whole number is quoted as it was
            // given: "port 65536 " would not be found in a message about port 655360.
            EXPECT_NE(message.find("port " + std::to_string(port) + " "), std::string::npos) << message;
            EXPECT_NE(message.find("1 to 65535"), std::string::npos) << message;
        });
        context.run();
        context.restart();
    }
}

// A server that answers up to the TLS handshake, reads the ClientHello and says nothing more.
TEST(MailTransport, AHandshakeTheServerLeavesUnansweredEndsWithinTheTimeOutWhicheverSideSpeaksFirst) {
    struct Case {
        const char* name;
        ConnectionSecurity security;
        bool clientWritesFirst;
        Clock::Duration deadline;  // from the start of virtual time
    };
    // The connect time-out is 5 s, the read time-out 7 s at the upgrade and 20 s afterwards.
    const Case cases[] = {
        {"TLS, the client reads the greeting first", ConnectionSecurity::tls, false, 5s},
        {"TLS, the client writes first", ConnectionSecurity::tls, true, 5s},
        {"STARTTLS, the client writes first (EHLO, CAPABILITY)", ConnectionSecurity::startTLS, true, 7s},
        {"STARTTLS, the client reads first", ConnectionSecurity::startTLS, false, 7s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        asio::io_context context;
        VirtualClock clock(context);
        LoopbackServer server(context);
        bool helloRead = false;
        bool waiting = false;
        bool done = false;
        testing::spawn(context, [&]() -> asio::awaitable<void> {
            auto peer = co_await server.accept();
            if (c.security == ConnectionSecurity::startTLS) {
                const std::string go = "a OK begin\r\n";
                co_await peer->write(go);
            }
            // The server reads the raw bytes instead of calling startTLS(), so the client's hello
            // is taken in and left without an answer.
            const std::string hello = co_await peer->readSome();
            EXPECT_EQ(hello.front(), '\x16') << "a TLS handshake record";
            helloRead = true;
            // Ends only when the client closes the connection, so a time-out that merely gave up
            // one wait would leave this coroutine hanging.
            co_await peer->waitForClose();
        });
        testing::spawn(context, [&]() -> asio::awaitable<void> {
            auto transport = co_await connectTo(server.port(), c.security, clock, 7s);
            if (c.security == ConnectionSecurity::startTLS) {
                // The go-ahead is consumed first, since the upgrade refuses to start over clear
                // text that was not read.
                auto go = co_await transport->receive();
                EXPECT_EQ(go, Received("a OK begin\r\n"));
                auto upgraded = co_await transport->upgradeToTLS(loopback);
                EXPECT_TRUE(upgraded);
            }
            // The read time-out is raised once the handshake is under way. A wait that still ends
            // at 5 or 7 seconds can then only have been ended by the handshake's deadline, not by
            // the read's own 20.
            transport->setReadTimeout(20);
            waiting = true;
            std::optional<TransportError> failure;
            // Writing has to meet the same deadline as reading. A send made before the handshake
            // is complete can't go out yet, so it waits as well and must fail instead of hanging.
            if (c.clientWritesFirst) {
                const std::string hello = "a CAPABILITY\r\n";
                auto sent = co_await transport->send(hello);
                if (!sent) failure = sent.error();
            } else {
                auto received = co_await transport->receive();
                if (!received) failure = received.error();
            }
            EXPECT_EQ(failure, TransportError(MailError::timeout()));
            EXPECT_EQ(clock.monotonicNow(), Clock::TimePoint{} + c.deadline);
            // The connection is over, not merely one wait.
            auto after = co_await transport->receive();
            // A later read reports the time-out again at once. An ordinary read time-out would
            // leave the connection open and this read waiting for another 20 seconds.
            EXPECT_EQ(after, Received(std::unexpect, MailError::timeout()));
            done = true;
        });
        while (!(helloRead && waiting)) context.run_one();
        clock.runReady();
        // Nothing but the handshake's own deadline can end the wait.
        if (clock.nextDeadline() != Clock::TimePoint{} + c.deadline) {
            // Without the timer nothing would end the client's wait, and the loop that runs until
            // done would not stop. The case is recorded as failed and skipped.
            ADD_FAILURE() << "no timer at the handshake's deadline";
            continue;
        }
        clock.advanceTo(Clock::TimePoint{} + c.deadline);
        while (!done) context.run_one();
        // Timers that were cancelled when the connection ended get the chance to go away before
        // they are counted.
        clock.runReady();
        EXPECT_EQ(clock.pendingSleeps(), 0u);
    }
}

TEST(MailTransport, AFloodingServerIsHeldBackWhileNothingIsReadAndTheConnectionStaysUsable) {
    asio::io_context context;
    VirtualClock clock(context);
    LoopbackServer server(context);
    // More than the queue, the socket buffers of both ends and the kernel's auto-tuning together.
    constexpr std::size_t kFlood = 96 * 1024 * 1024;
    constexpr std::size_t kPiece = 1024 * 1024;
    // Reading stops once the queue has reached its limit, but the read that crosses the limit is
    // still queued whole, so up to one read of 64 KiB may lie on top.
    constexpr std::size_t kBound = InboundQueue::kDefaultLimit + 64 * 1024;  // plus one read
    std::size_t written = 0;
    // Kept outside the coroutines, because one of them connects, the test's body looks at the
    // queue and a third one reads.
    std::shared_ptr<EventLoopMailTransport> transport;
    bool done = false;
    testing::spawn(context, [&]() -> asio::awaitable<void> {
        auto peer = co_await server.accept();
        std::string piece(kPiece, '\0');
        // The byte at position i is i modulo 256. A piece of 1 MiB is a multiple of 256, so the
        // pattern runs on unbroken from piece to piece, and a byte's place in the flood alone
        // tells its value.
        for (std::size_t i = 0; i < kPiece; ++i) piece[i] = static_cast<char>(i & 0xFF);
        while (written < kFlood) {
            co_await peer->write(piece);
            // Counted after the write has completed, so the figure stands still as soon as TCP
            // takes no more and the server is held up in write().
            written += kPiece;
        }
        const std::string after = "* OK after the flood\r\n";
        co_await peer->write(after);
        auto line = co_await peer->readLine();
        EXPECT_EQ(line, "a NOOP");
        const std::string ok = "a OK\r\n";
        co_await peer->write(ok);
        co_await peer->waitForClose();
    });
    // This coroutine only connects and then ends, so nothing asks the transport for data while the
    // server floods it.
    testing::spawn(context, [&]() -> asio::awaitable<void> {
        transport = co_await connectTo(server.port(), ConnectionSecurity::none, clock);
    });
    // Nobody reads: run until neither side can go on.
    while (!transport || written == 0) context.run_one();
    // poll() runs what is ready and returns how many handlers ran. Three empty rounds in a row are
    // taken as standstill; a round that did something sets the count back to zero.
    for (int idle = 0; idle < 3;) idle = context.poll() == 0 ? idle + 1 : 0;
    EXPECT_LE(transport->queuedBytes(), kBound);
    // A queue within its bound would not be enough by itself, as the data might have been read and
    // dropped. The server's writing has to have stopped as well.
    EXPECT_LT(written, kFlood) << "TCP held the server back";

    testing::spawn(context, [&]() -> asio::awaitable<void> {
        // Sets done on every way out of the coroutine, including the early return of a failed
        // CO_ASSERT_TRUE. The loop at the end of the test runs until done and would not stop
        // otherwise.
        struct Finish {
            bool& done;
            ~Finish() { done = true; }
        } finish{done};
        std::size_t offset = 0;
        std::string tail;
        std::size_t mismatches = 0;
        std::size_t mostQueued = 0;
        // The loop ends at the first line after the flood. The pattern itself is not searched,
        // since only bytes from position kFlood on are added to tail.
        while (tail.find("\r\n") == std::string::npos) {
            // Measured before each read, as the queue fills up again while it is drained: the
            // limit has to hold throughout, not just at the first standstill.
            mostQueued = std::max(mostQueued, transport->queuedBytes());
            auto chunk = co_await transport->receive();
            CO_ASSERT_TRUE(chunk && !chunk->empty());
            // A chunk may hold the end of the flood and the start of the line after it, so each
            // byte is sorted by its own position.
            for (const char byte : *chunk) {
                if (offset < kFlood) {
                    // Mismatches are counted and checked once at the end. One lost byte would
                    // shift all that follow, and a check per byte could report millions of
                    // failures.
                    if (byte != static_cast<char>(offset & 0xFF)) ++mismatches;
                } else {
                    tail += byte;
                }
                ++offset;
            }
        }
        EXPECT_EQ(mismatches, 0u);
        EXPECT_EQ(tail, "* OK after the flood\r\n");
        EXPECT_LE(mostQueued, kBound);
        const std::string noop = "a NOOP\r\n";
        // After the pause and the drain, traffic must flow in both directions again: the server
        // answers only once it has read this command.
        auto sent = co_await transport->send(noop);
        EXPECT_TRUE(sent);
        auto ok = co_await transport->receive();
        EXPECT_EQ(ok, Received("a OK\r\n"));
        auto closed = co_await transport->close();
        EXPECT_TRUE(closed);
    });
    while (!done) context.run_one();
}

}  // namespace
}  // namespace corvane
