/*
 * Checks when the certificate sheet lets a user trust a server, which errors count as certificate
 * failures, and how its probe fetches a certificate. The first two tests work on values built by
 * hand; the last runs a loopback IMAP server and the probe as two coroutines on one io_context.
 * That test compares the report with the port and fingerprint of the server it started.
 */
#include <gtest/gtest.h>

#include <asio/io_context.hpp>
#include <asio/ssl/error.hpp>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509_vfy.h>

#include "Protocols/TLSCertificateError.h"
#include "Protocols/tests/TransportTestSupport.h"
#include "Settings/core/CertificateTrustSheet.h"

namespace corvane {
namespace {

// Builds a report without validity dates, which is why the sheet lists four detail rows. The
// fingerprint is 64 letters a, so its displayed form is easy to predict.
TLSCertificateReport certificateOf(std::string host) {
    X509Summary summary;
    summary.subjectCommonName = "mail.home.test";
    summary.issuerOrganization = "Home";
    summary.issuerCommonName = "Home CA";
    return TLSCertificateReport(std::move(host), 993, std::string(64, 'a'), summary, 1);
}

TEST(CertificateTrustSheet, OnlyLocalServersCanBeTrustedAndOnlyAfterTheComparison) {
    CertificateTrustSheet local(certificateOf("192.168.1.20"), {});
    EXPECT_EQ(local.title(), "Corvane can't verify 192.168.1.20");
    EXPECT_TRUE(local.trustable());
    EXPECT_FALSE(local.trustEnabled());
    // The tick enables trust for a local address, and a save in progress disables it again even
    // though the tick stays.
    local.checked = true;
    EXPECT_TRUE(local.trustEnabled());
    local.saving = true;
    EXPECT_FALSE(local.trustEnabled());
    const auto rows = local.details();
    ASSERT_EQ(rows.size(), 4U);  // no validity dates known
    EXPECT_EQ(rows[0], (std::pair<std::string, std::string>{"Server", "192.168.1.20:993"}));
    EXPECT_EQ(rows[2].second, "Home \u2014 Home CA");
    // The raw fingerprint is lower case without separators; the sheet shows it in upper case, in
    // pairs joined by colons.
    EXPECT_EQ(rows[3].second.substr(0, 6), "AA:AA:");

    CertificateTrustSheet remote(certificateOf("imap.example.com"), {});
    // Ticking the box changes nothing for a public host, since trustEnabled also depends on
    // trustable.
    remote.checked = true;
    EXPECT_FALSE(remote.trustable());
    EXPECT_FALSE(remote.trustEnabled());
    // A result of 0 from rfind with position 0 means the guidance starts with these words.
    EXPECT_EQ(remote.guidance().rfind("This is a public server", 0), 0U);
}

// The sheet asks the library's one rule: a verification code, the TLS reason code or a TLS error
// whose words name a certificate failure, never a server's reply text.
TEST(CertificateTrustSheet, CertificateFailuresAreToldAsTheLibraryTellsThem) {
    TransportError::TLSFailure verified;
    verified.verifyResult = X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT;
    TransportError::TLSFailure wordsOnly;
    wordsOnly.detail = "certificate verify failed: self-signed certificate";
    TransportError::TLSFailure reasonCode;
    // OpenSSL packs library and reason into one number, so the bare reason constant would not
    // equal the code that a real handshake failure carries.
    reasonCode.code = std::error_code(static_cast<int>(ERR_PACK(ERR_LIB_SSL, 0, SSL_R_CERTIFICATE_VERIFY_FAILED)),
                                      asio::error::get_ssl_category());
    TransportError::TLSFailure handshakeOnly;
    handshakeOnly.detail = "handshake failure";
    struct Case {
        IMAPClientError error;
        bool certificate;
    };
    const Case cases[] = {
        {TransportError(verified), true},
        {TransportError(wordsOnly), true},
        {TransportError(reasonCode), true},
        {TransportError(handshakeOnly), false},
        {TransportError(TLSCertificateError::pinMismatch(certificateOf("127.0.0.1"))), true},
        {TransportError(MailError::authenticationFailed("certificate expired")), false},
    };
    for (const auto& c : cases) EXPECT_EQ(CertificateTrustSheet::isCertificateFailure(c.error), c.certificate);
}

// An IMAP server with STARTTLS on a port of its own and a certificate no authority vouches for:
// the sheet's probe speaks IMAP to it, whatever the port, and shows that server's certificate.
TEST(CertificateTrustSheet, TheProbeSpeaksEachServersOwnProtocolOnAnyPort) {
    // Both coroutines run inside context.run() on this thread, so they can share the locals below
    // without locks.
    asio::io_context context;
    testing::LoopbackServer server(context);
    const auto leaf = testing::makeCertificate({.commonName = "mail.home.test", .subjectAltName = "IP:127.0.0.1"});
    std::string command;
    testing::spawn(context, [&]() -> asio::awaitable<void> {
        auto peer = co_await server.accept();
        try {
            const std::string greeting = "* OK [CAPABILITY IMAP4rev1 STARTTLS] ready\r\n";
            co_await peer->write(greeting);
            command = co_await peer->readLine();
            // An IMAP reply must repeat the tag of its command: for "a1 STARTTLS" the text up to
            // the first blank gives "a1 OK Begin TLS".
            const std::string go = command.substr(0, command.find(' ')) + " OK Begin TLS\r\n";
            co_await peer->write(go);
            auto tls = testing::serverContext(leaf);
            (void)co_await peer->tryStartTLS(tls);
        } catch (const std::system_error&) {
            // The probe hung up: what it asked for is checked below.
        }
    });
    MailAccount account;
    account.imap = ServerSettings{"127.0.0.1", server.port(), ConnectionSecurity::startTLS};
    // SMTP points at another port without TLS, so a matching port in the report shows that the
    // probe went to the IMAP server.
    account.smtp = ServerSettings{"127.0.0.1", 1, ConnectionSecurity::none};
    TransportError::TLSFailure refused;
    // The error itself names no server; it marks a certificate failure, and the account supplies
    // the addresses to probe.
    refused.verifyResult = X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT;
    std::optional<TLSCertificateReport> report;
    testing::spawn(context, [&]() -> asio::awaitable<void> {
        auto probing = CertificateTrustSheet::reportFor(TransportError(refused), account, {});
        report = co_await std::move(probing);
    });
    // Returns once no work is left, so command and report are final when the checks below read
    // them.
    context.run();
    EXPECT_TRUE(command.ends_with(" STARTTLS")) << command;
    ASSERT_TRUE(report);
    EXPECT_EQ(report->port, server.port());
    // The fingerprint ties the report to the certificate generated for this run, not merely to
    // some answer on that port.
    EXPECT_EQ(report->fingerprint, leaf.fingerprint);
}

}  // namespace
}  // namespace corvane
