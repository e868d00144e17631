/*
 * Builds transport failures by hand, without opening a connection, and checks how they are
 * classified and worded for the user. The same kinds of value, such as bare error codes, connect
 * failures, TLS failures, mail errors and certificate errors, go through
 * NetworkProblem::fromError, the MailErrorText sentences and titles, and
 * TLSCertificateError::classify. An empty result from fromError means that the failure is no
 * network problem, and its wording then comes from elsewhere. The small helpers at the top supply
 * codes and a certificate report, so that table rows differ only in the trait under test.
 */
#include <gtest/gtest.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509_vfy.h>
#include <asio/error.hpp>
#include <asio/ssl/error.hpp>

#include <cerrno>
#include <optional>
#include <string>
#include <system_error>

#include "Protocols/IMAPParseError.h"
#include "Protocols/MailErrorText.h"
#include "Protocols/NetworkProblem.h"
#include "Protocols/TLSCertificateError.h"
#include "Protocols/TransportError.h"
#include "Protocols/X509Summary.h"

namespace corvane {
namespace {

// A std::error_code compares by category as well as value, so the errno has to be wrapped in the
// system category to look like a failed socket call.
std::error_code errnoCode(int value) { return std::error_code(value, std::system_category()); }

// OpenSSL errors carry library and reason packed into one number, and asio's SSL category expects
// that form. A bare reason would lack the library part and not read as an error of the SSL
// library.
std::error_code sslReason(int reason) {
    return std::error_code(static_cast<int>(ERR_PACK(ERR_LIB_SSL, 0, reason)),
                           asio::error::get_ssl_category());
}

// The reason is fixed to a failed certificate verification. Rows built with this helper differ
// only in the verify result and the detail text, so a different outcome must come from those.
TransportError::TLSFailure handshakeFailure(long verifyResult, std::string detail) {
    return {sslReason(SSL_R_CERTIFICATE_VERIFY_FAILED), true, verifyResult, std::move(detail)};
}

// An error whose only trait is its text, like the TLS layer's errors as other libraries word them.
class WordedCategory final : public std::error_category {
public:
    // A std::error_code keeps only a pointer to its category, so an object of this class has to
    // outlive the codes made from it.
    explicit WordedCategory(std::string text) : text_(std::move(text)) {}
    const char* name() const noexcept override { return "worded"; }
    // The value is ignored: codes of this category read the same whatever their number, and the
    // tests use 1 merely because zero means success.
    std::string message(int) const override { return text_; }

private:
    std::string text_;
};

// The validity runs from the start of 2024 to the start of 2030, and the description test passes a
// day inside it. The fingerprint is a filler of the right length, and the chain length of 2 is
// what the equality test later changes.
TLSCertificateReport sampleReport() {
    X509Summary summary;
    summary.subjectCommonName = "mail.example.com";
    summary.issuerOrganization = "Example CA";
    summary.dnsNames = {"mail.example.com"};
    summary.notBefore = std::chrono::sys_days{std::chrono::year{2024} / 1 / 1};
    summary.notAfter = std::chrono::sys_days{std::chrono::year{2030} / 1 / 1};
    return TLSCertificateReport("mail.example.com", 993, std::string(64, 'a'), summary, 2);
}

TEST(NetworkProblem, TransportFailuresByKind) {
    using NP = NetworkProblem;
    struct Case {
        const char* name;
        TransportError error;
        std::optional<NetworkProblem> expected;
    };
    // The third member is the look-up error, empty when the name resolved, and the last lists the
    // addresses tried with their errors. Here the first attempt has a known meaning, so the result
    // is that of the bare code and carries no host name.
    const TransportError::ConnectFailure refusedEverywhere{
        "mail.example.com", 993, std::nullopt, {{"192.0.2.1", errnoCode(ECONNREFUSED)}}};
    // ENOENT has no meaning as a network problem, so the failure falls back to a refusal that
    // names the host. The empty name in the row above and the full name here tell the two routes
    // apart.
    const TransportError::ConnectFailure oddFirstAttempt{
        "mail.example.com",
        993,
        std::nullopt,
        {{"192.0.2.1", errnoCode(ENOENT)}, {"192.0.2.2", errnoCode(ECONNREFUSED)}}};
    // The first attempt decides: the network was unreachable for it, so the result is offline
    // although the second address refused.
    const TransportError::ConnectFailure unreachable{
        "mail.example.com",
        993,
        std::nullopt,
        {{"2001:db8::1", errnoCode(ENETUNREACH)}, {"192.0.2.1", errnoCode(ECONNREFUSED)}}};
    // With a look-up error no address was tried. The host comes from the failure itself, whereas a
    // bare host_not_found code can only give an empty name.
    const TransportError::ConnectFailure lookupFailed{
        "nowhere.example", 993, std::error_code(asio::error::host_not_found), {}};
    // Neither a look-up error nor an attempt: this must still give a problem that names the host,
    // not an empty result.
    const TransportError::ConnectFailure nothingTried{"empty.example", 993, std::nullopt, {}};
    // Host name and IP address mismatches share one outcome, and expired and self-signed
    // certificates share another. In the x509 row neither the verify result nor the reason code
    // points to a certificate, so only the detail text can; the next row lacks such words and
    // stays a general TLS failure. Cancellation, a certificate error with its own report and
    // plaintext after STARTTLS give no network problem.
    const Case cases[] = {
        {"end of stream", std::error_code(asio::error::eof), NP::connectionLost()},
        {"TLS closed without close_notify", std::error_code(asio::ssl::error::stream_truncated),
         NP::connectionLost()},
        {"other TLS error", sslReason(SSL_R_WRONG_VERSION_NUMBER), NP::tlsFailed()},
        {"bare unknown host", std::error_code(asio::error::host_not_found), NP::hostNotFound("")},
        {"connect time-out", std::error_code(asio::error::timed_out), NP::timedOut()},
        {"closed already", std::error_code(asio::error::not_connected), NP::connectionLost()},
        {"reset", errnoCode(ECONNRESET), NP::connectionLost()},
        {"cancelled", std::error_code(asio::error::operation_aborted), std::nullopt},
        {"unlisted errno", errnoCode(ENOENT), std::nullopt},
        {"refused address", refusedEverywhere, NP::connectionRefused("")},
        {"first attempt unclassified", oddFirstAttempt, NP::connectionRefused("mail.example.com")},
        {"first attempt offline", unreachable, NP::offline()},
        {"look-up failed", lookupFailed, NP::hostNotFound("nowhere.example")},
        {"no address", nothingTried, NP::connectionRefused("empty.example")},
        {"host check", handshakeFailure(X509_V_ERR_HOSTNAME_MISMATCH, "certificate verify failed"),
         NP::certificateWrongHost()},
        {"address check", handshakeFailure(X509_V_ERR_IP_ADDRESS_MISMATCH, "certificate verify failed"),
         NP::certificateWrongHost()},
        {"expired", handshakeFailure(X509_V_ERR_CERT_HAS_EXPIRED, "certificate verify failed"),
         NP::certificateUntrusted()},
        {"self-signed", handshakeFailure(X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT, "certificate verify failed"),
         NP::certificateUntrusted()},
        {"x509 in lower case",
         TransportError::TLSFailure{sslReason(SSL_R_TLSV1_ALERT_INTERNAL_ERROR), true, X509_V_OK,
                                    "error:05800074:x509 certificate routines::key values mismatch"},
         NP::certificateUntrusted()},
        {"handshake without certificate words",
         TransportError::TLSFailure{sslReason(SSL_R_WRONG_VERSION_NUMBER), true, X509_V_OK,
                                    "wrong version number"},
         NP::tlsFailed()},
        {"certificate failure with report", TLSCertificateError::pinMismatch(sampleReport()), std::nullopt},
        {"mail error", MailError::timeout(), NP::timedOut()},
        {"plaintext after STARTTLS", MailError::plaintextAfterSTARTTLS(), std::nullopt},
    };
    // Both sides are optionals, so a row expecting nothing fails if any problem is returned.
    for (const auto& c : cases) EXPECT_EQ(NetworkProblem::fromError(c.error), c.expected) << c.name;
}

TEST(MailErrorText, SentencesAndTitlesOfTransportFailures) {
    struct Case {
        const char* name;
        TransportError error;
        std::string message;
        std::string title;
    };
    const TransportError::ConnectFailure refused{
        "imap.example.com", 993, std::nullopt, {{"192.0.2.1", errnoCode(ECONNREFUSED)}}};
    const TransportError::ConnectFailure unknown{
        "imap.example.com", 993, std::error_code(asio::error::host_not_found), {}};
    // Failures that are a network problem take their title from it. The rest are titled "Can't
    // sync", apart from a failed sign-in, which has its own title and repeats the text it was
    // given. An errno without a meaning gets the general sentence, not the system's message.
    const Case cases[] = {
        {"refused", refused, "The mail server refused the connection. Check the server name and port.",
         "Can't connect"},
        {"unknown host", unknown,
         "The mail server \u201Cimap.example.com\u201D couldn't be found. Check your internet connection and "
         "the server "
         "name.",
         "Can't connect"},
        {"offline", errnoCode(ENETUNREACH), "This computer isn't connected to the internet.", "Offline"},
        {"expired", handshakeFailure(X509_V_ERR_CERT_HAS_EXPIRED, "certificate verify failed"),
         "The server's security certificate isn't trusted. It may be expired or self-signed, or a Wi-Fi "
         "login page may "
         "be in the way.",
         "Security problem"},
        {"wrong host", handshakeFailure(X509_V_ERR_HOSTNAME_MISMATCH, "certificate verify failed"),
         "The server's security certificate is for a different server name. Check the server name in the "
         "account "
         "settings.",
         "Security problem"},
        {"TLS set-up", sslReason(SSL_R_WRONG_VERSION_NUMBER),
         "A secure connection to the mail server couldn't be established.", "Security problem"},
        {"no STARTTLS", MailError::tlsUnavailable(), "The server does not support STARTTLS.", "Can't sync"},
        {"sign-in", MailError::authenticationFailed("no"), "Sign-in failed: no", "Sign-in failed"},
        {"cancelled", std::error_code(asio::error::operation_aborted), "The operation was cancelled.",
         "Can't sync"},
        {"other", errnoCode(ENOENT), "Something went wrong talking to the mail server.", "Can't sync"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MailErrorText::message(c.error), c.message) << c.name;
        EXPECT_EQ(MailErrorText::shortTitle(c.error), c.title) << c.name;
    }
    // The parser's detail "bad token" must not appear: the user gets a fixed sentence whatever the
    // parser objected to.
    EXPECT_EQ(MailErrorText::message(IMAPParseError{"bad token"}),
              "The mail server sent a response Corvane couldn't read. The connection was closed; it will "
              "reconnect.");
    EXPECT_EQ(MailErrorText::shortTitle(IMAPParseError{"bad token"}), "Can't sync");
}

TEST(TLSCertificateError, DescriptionLeadsWithThePinSentenceOnlyForAPinMismatch) {
    const TLSCertificateReport report = sampleReport();
    // A fixed day within the sample's validity keeps the expected sentences independent of when
    // the test runs.
    const auto now = std::chrono::sys_days{std::chrono::year{2025} / 6 / 1};
    const std::string pinned = TLSCertificateError::pinMismatch(report).description(now);
    const std::string untrusted = TLSCertificateError::untrusted(report).description(now);
    const std::string changed =
        "The certificate of mail.example.com changed since you trusted it. If you didn't update or reinstall "
        "the server, "
        "someone may be intercepting the connection.";
    // Only the start is compared, since the description may go on after the pin sentence. The
    // untrusted text below is compared in full.
    EXPECT_TRUE(pinned.starts_with(changed)) << pinned;
    EXPECT_EQ(untrusted.find("changed since you trusted it"), std::string::npos) << untrusted;
    EXPECT_EQ(
        untrusted,
        "The certificate of mail.example.com was issued by Example CA, which this computer doesn't trust.");
    // A certificate failure reaches the user through its own description, titled as the other
    // failures that are no network problem.
    const TransportError error = TLSCertificateError::pinMismatch(report);
    // The expected value is the description itself, again taken without a time, so this checks the
    // route and not the wording.
    EXPECT_EQ(MailErrorText::message(error), TLSCertificateError::pinMismatch(report).description());
    EXPECT_EQ(MailErrorText::shortTitle(error), "Can't sync");

    // Equality covers the kind of failure and the whole report. The same report under another kind
    // differs, and so does a report in which only the chain length changed from 2 to 1.
    EXPECT_EQ(TLSCertificateError::pinMismatch(report), TLSCertificateError::pinMismatch(report));
    EXPECT_NE(TLSCertificateError::pinMismatch(report), TLSCertificateError::untrusted(report));
    TLSCertificateReport other = report;
    other.chainLength = 1;
    EXPECT_NE(TLSCertificateError::pinMismatch(report), TLSCertificateError::pinMismatch(other));

    // Names from the certificate are the server's words: the platform wording never rewrites them.
    TLSCertificateReport macNamed = report;
    macNamed.summary.issuerOrganization = "This Mac Trust";
    // The issuer name contains "This Mac" and has to survive unchanged, while the sentence around
    // it says "this computer".
    EXPECT_EQ(TLSCertificateError::untrusted(macNamed).description(now),
              "The certificate of mail.example.com was issued by This Mac Trust, which this computer doesn't "
              "trust.");
}

TEST(TLSCertificateError, ClassifyRecognisesCertificateFailures) {
    // Static storage keeps the categories alive for as long as any code can point to them.
    static const WordedCategory lowerCase("ssl: certificate verify failed (unable to get local issuer)");
    // Neither "verify" nor "failed" next to "certificate" appears here, and the capital C checks
    // that letter case is ignored.
    static const WordedCategory mixedCase("Handshake failed: bad Certificate");
    // The counterpart without the word "certificate": a handshake that failed for another reason
    // must not count.
    static const WordedCategory handshakeOnly("handshake failed: wrong version number");
    // Just the name of the OpenSSL constant, with no "certificate" written out, has to be enough.
    static const WordedCategory expired("X509_V_ERR_CERT_HAS_EXPIRED");
    struct Case {
        const char* name;
        TransportError error;
        bool expected;
    };
    // The row without a verify result has X509_V_OK and an empty detail, so the reason code alone
    // must identify it. The last rows hold telling words in places that do not count: "certificate
    // verify failed" as a mail server's text, and "hostname" inside a host name.
    const Case cases[] = {
        {"pin mismatch", TLSCertificateError::pinMismatch(sampleReport()), true},
        {"untrusted", TLSCertificateError::untrusted(sampleReport()), true},
        {"verification failed",
         handshakeFailure(X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT, "certificate verify failed"), true},
        {"verify reason without result", handshakeFailure(X509_V_OK, ""), true},
        {"other handshake failure",
         TransportError::TLSFailure{sslReason(SSL_R_WRONG_VERSION_NUMBER), true, X509_V_OK,
                                    "wrong version number"},
         false},
        {"words in lower case", std::error_code(1, lowerCase), true},
        {"handshake and certificate", std::error_code(1, mixedCase), true},
        {"handshake alone", std::error_code(1, handshakeOnly), false},
        {"expiry name", std::error_code(1, expired), true},
        {"time-out", MailError::timeout(), false},
        // A server's words or a host name are not the TLS layer's.
        {"server text", MailError::protocolError("certificate verify failed"), false},
        {"host name", TransportError::ConnectFailure{"hostname.example", 993, std::nullopt, {}}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(TLSCertificateError::classify(c.error), c.expected) << c.name;
}

}  // namespace
}  // namespace corvane
