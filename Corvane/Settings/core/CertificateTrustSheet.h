#pragma once
// The sheet that shows a server certificate the connection test could not verify: why, whom it
// was issued to and by, its validity and fingerprint, and, for a server on this computer or the
// local network only, the go-ahead to trust it once the person compared the fingerprint.
#include <asio/awaitable.hpp>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Accounts/MailAccount.h"
#include "Protocols/IMAPClientError.h"
#include "Protocols/TLSCertificateReport.h"
#include "Support/Date.h"

namespace corvane {

class CertificateTrustSheet {
public:
    CertificateTrustSheet(TLSCertificateReport report, std::set<std::string> pinned)
        : report_(std::move(report)), pinned_(std::move(pinned)) {}

    // The certificate behind a failed test: the one a certificate error carries, else one fetched
    // from the IMAP and then the SMTP server (15 s each) when OpenSSL's verification refused it.
    // `pinned` (endpoint key -> fingerprint) holds what the transport accepts now: a server whose
    // certificate is pinned at its own host and port passed, so the failure is the other one's.
    static asio::awaitable<std::optional<TLSCertificateReport>> reportFor(IMAPClientError error, MailAccount account,
                                                                          std::map<std::string, std::string> pinned);
    // OpenSSL refused the server's certificate (an X509_V_ERR_* result) or the pins refused it.
    static bool isCertificateFailure(const IMAPClientError& error);

    const TLSCertificateReport& report() const { return report_; }
    std::string title() const;
    std::string explanation(Date now) const;
    // Label and value: Server, Issued to, Issued by, Valid (when both dates are known), SHA-256.
    std::vector<std::pair<std::string, std::string>> details() const;
    std::string groupedFingerprint() const;
    // Only a server on this computer or the local network can be trusted here.
    bool trustable() const;
    std::string guidance() const;
    bool trustEnabled() const { return trustable() && checked && !saving; }

    bool checked = false;
    bool saving = false;
    std::optional<std::string> error;

private:
    TLSCertificateReport report_;
    std::set<std::string> pinned_;
};

}  // namespace corvane
