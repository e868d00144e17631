#include "Protocols/TLSCertificateError.h"

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509_vfy.h>
#include <asio/ssl/error.hpp>

#include <array>
#include <chrono>
#include <set>
#include <string_view>

#include "Protocols/TransportError.h"
#include "Support/Text.h"

namespace corvane {

namespace {

// Words by which the TLS layer's errors name a failed certificate check (upper-cased).
constexpr std::array<std::string_view, 6> certificateWords{
    "CERTIFICATE_VERIFY_FAILED", "CERTIFICATE VERIFY FAILED",
    "UNABLE_TO_GET_ISSUER",      "SELF_SIGNED",
    "CERT_HAS_EXPIRED",          "HOSTNAME",
};

bool namesCertificateFailure(const std::string& description) {
    const std::string upper = text::uppercased(description);
    for (const auto word : certificateWords) {
        if (upper.find(word) != std::string::npos) return true;
    }
    return upper.find("HANDSHAKE") != std::string::npos && upper.find("CERTIFICATE") != std::string::npos;
}

}  // namespace

std::string TLSCertificateError::description(Date now) const {
    // A placeholder pin that never equals a fingerprint: the changed-certificate sentence leads.
    const std::set<std::string> pins =
        kind_ == Kind::pinMismatch ? std::set<std::string>{"(pinned)"} : std::set<std::string>{};
    // The report words its own fixed phrases for this platform; its sentences also carry names
    // from the certificate, which must reach the user unchanged.
    return report_.explanations(now, false, pins);
}

std::string TLSCertificateError::description() const { return description(corvane::currentDate()); }

bool TLSCertificateError::classify(const TransportError& error) {
    if (error.is<TLSCertificateError>()) return true;
    if (const auto* failure = error.as<TransportError::TLSFailure>()) {
        if (failure->verifyResult != X509_V_OK) return true;
        if (failure->code.category() == asio::error::get_ssl_category() &&
            ERR_GET_REASON(static_cast<unsigned long>(failure->code.value())) ==
                SSL_R_CERTIFICATE_VERIFY_FAILED) {
            return true;
        }
        return namesCertificateFailure(error.description());
    }
    // Only the TLS and socket layers' own errors are read for these words: a server's reply text
    // or a host name inside a mail error must not make a failure look like a certificate one.
    if (error.is<std::error_code>()) return namesCertificateFailure(error.description());
    return false;
}

}  // namespace corvane
