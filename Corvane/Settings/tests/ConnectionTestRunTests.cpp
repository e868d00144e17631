// The set-up views' connection test against a certificate problem: the outcome arrives while the
// certificate probe is still waiting on a server that never answers, and the probe's answer ends
// the test afterwards.
#include <gtest/gtest.h>

#include <openssl/x509_vfy.h>

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>

#include "Protocols/TransportError.h"
#include "Settings/qt/ConnectionTestRun.h"

namespace corvane {
namespace {

TEST(ConnectionTestRun, TheOutcomeComesBeforeTheCertificateProbe) {
    asio::io_context io;
    // An IMAP server that takes the probe's connection and then says nothing.
    asio::ip::tcp::acceptor silent(io, {asio::ip::address_v4::loopback(), 0});
    asio::ip::tcp::socket held(io);
    bool accepted = false;
    silent.async_accept(held, [&](std::error_code error) { accepted = !error; });
    // An SMTP port nothing listens on: its probe is refused at once.
    asio::ip::tcp::acceptor closed(io, {asio::ip::address_v4::loopback(), 0});
    const auto smtpPort = closed.local_endpoint().port();
    closed.close();

    const MailAccount account(Uuid::random(), "ann@example.org", "Ann", "ann",
                              {"127.0.0.1", silent.local_endpoint().port(), ConnectionSecurity::tls},
                              {"127.0.0.1", smtpPort, ConnectionSecurity::tls}, false, std::nullopt, std::nullopt, 0);
    // The test's own sign-in fails on a certificate the system doesn't trust.
    TransportFactory untrusted = [](std::string, std::int64_t, ConnectionSecurity)
        -> asio::awaitable<std::expected<std::shared_ptr<MailTransport>, TransportError>> {
        co_return std::unexpected(TransportError(TransportError::TLSFailure{
            std::make_error_code(std::errc::protocol_error), true, X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT,
            "self-signed certificate"}));
    };
    CredentialProvider password = [](std::optional<MailCredential>)
        -> asio::awaitable<std::expected<MailCredential, CredentialError>> { co_return MailCredential::password("pw"); };

    std::optional<ConnectionTest::Outcome> outcome;
    bool probed = false;
    ConnectionTestRun::start(io.get_executor(), untrusted, account, password,
                             {.tested = [&](ConnectionTest::Outcome o) { outcome = std::move(o); },
                              .probed = [&](std::optional<TLSCertificateReport>) { probed = true; }});
    while (!(outcome && accepted) && io.run_one() > 0) {
    }
    ASSERT_TRUE(outcome);
    ASSERT_TRUE(outcome->failure);
    EXPECT_TRUE(accepted);
    EXPECT_FALSE(probed);  // the probe still waits on the silent server

    held.close();  // the server hangs up: the probe gives up, and the refused SMTP port ends it
    while (!probed && io.run_one() > 0) {
    }
    EXPECT_TRUE(probed);
}

}  // namespace
}  // namespace corvane
