/*
 * Finds the certificate behind a failed connection test and puts it into words for the trust
 * sheet. The search uses the report carried by the error if there is one, and otherwise connects
 * to the IMAP server and then the SMTP server, passing over an endpoint whose pin already matches.
 * A sheet holds one such report, and its title, rows and guidance are all derived from it. Whether
 * the report's host is private decides both the guidance and whether trusting can be enabled at
 * all.
 */
#include "Settings/core/CertificateTrustSheet.h"

#include <ctime>

#include "Protocols/TLSCertificateError.h"
#include "Protocols/TLSCertificateInspector.h"
#include "Protocols/TLSFingerprint.h"
#include "Protocols/TLSPinning.h"

namespace corvane {

namespace {

// Uses UTC, so the day doesn't depend on the computer's time zone. For 7 March 2025, tm_mday is 7
// and tm_year is 125, which gives "Mar 7, 2025" with English month names.
std::string shortDate(Date date) {
    const std::time_t seconds = corvane::toTimeT(date);
    std::tm parts{};
    ::gmtime_r(&seconds, &parts);
    char month[8];
    const std::size_t length = std::strftime(month, sizeof month, "%b", &parts);
    return std::string(month, length) + " " + std::to_string(parts.tm_mday) + ", " + std::to_string(parts.tm_year + 1900);
}

std::string orDash(std::string text) { return text.empty() ? "\u2014" : text; }

// The server's own protocol leads its STARTTLS exchange: a port tells nothing of it (an IMAP
// server may listen on any port).
asio::awaitable<std::optional<TLSCertificateReport>> probe(const ServerSettings& server,
                                                           TLSCertificateInspector::MailProtocol protocol,
                                                           const std::map<std::string, std::string>& pinned) {
    // Without TLS the server presents no certificate, so there is nothing to fetch.
    if (server.security == ConnectionSecurity::none) co_return std::nullopt;
    auto fetching = TLSCertificateInspector::fetchReport(server.host, static_cast<int>(server.port), server.security,
                                                         protocol, std::chrono::seconds(15));
    auto fetched = co_await std::move(fetching);
    // A failed fetch counts as nothing to show, which lets the caller go on to the next server.
    if (!fetched) co_return std::nullopt;
    // Accepted at this endpoint already: this server is not the one that failed.
    const auto pin = pinned.find(TLSPinning::endpointKey(fetched->host, fetched->port));
    // The pin is normalized before comparing but the fetched fingerprint is not, so the report
    // must hold it in normalized form. A pin that differs, as after the server changed its
    // certificate, doesn't stop the report from being returned.
    if (pin != pinned.end() && TLSFingerprint::normalized(pin->second) == fetched->fingerprint) co_return std::nullopt;
    co_return std::move(*fetched);
}

}  // namespace

bool CertificateTrustSheet::isCertificateFailure(const IMAPClientError& error) {
    const auto* transport = std::get_if<TransportError>(&error);
    return transport != nullptr && TLSCertificateError::classify(*transport);
}

// The arguments are taken by value so that the coroutine frame owns them: probe keeps references
// to the account's servers and the pins while it is suspended.
asio::awaitable<std::optional<TLSCertificateReport>> CertificateTrustSheet::reportFor(
    IMAPClientError error, MailAccount account, std::map<std::string, std::string> pinned) {
    if (const auto* transport = std::get_if<TransportError>(&error)) {
        // A carried report is returned without any connection and without looking at the pins.
        if (const auto* certificate = transport->as<TLSCertificateError>()) co_return certificate->report();
    }
    if (!isCertificateFailure(error)) co_return std::nullopt;
    auto imap = probe(account.imap, TLSCertificateInspector::MailProtocol::imap, pinned);
    // The SMTP server is contacted only when IMAP yields no report, so two silent servers can use
    // up both time limits, 15 + 15 = 30 seconds.
    if (auto report = co_await std::move(imap)) co_return report;
    auto smtp = probe(account.smtp, TLSCertificateInspector::MailProtocol::smtp, pinned);
    co_return co_await std::move(smtp);
}

std::string CertificateTrustSheet::title() const { return "Corvane can't verify " + report_.host; }

std::string CertificateTrustSheet::explanation(Date now) const { return report_.explanations(now, false, pinned_); }

std::string CertificateTrustSheet::groupedFingerprint() const { return TLSFingerprint::formatted(report_.fingerprint); }

std::vector<std::pair<std::string, std::string>> CertificateTrustSheet::details() const {
    const X509Summary& summary = report_.summary;
    std::vector<std::pair<std::string, std::string>> rows;
    rows.emplace_back("Server", TLSPinning::endpointKey(report_.host, report_.port));
    rows.emplace_back("Issued to", orDash(summary.subjectCommonName.value_or("")));
    std::string issuer;
    // Missing or empty parts are skipped before the dash is added. "Example Org" and "Example CA"
    // give "Example Org — Example CA", one part alone gets no separator, and none at all leaves
    // the dash from orDash.
    for (const auto& part : {summary.issuerOrganization, summary.issuerCommonName}) {
        if (!part || part->empty()) continue;
        if (!issuer.empty()) issuer += " \u2014 ";
        issuer += *part;
    }
    rows.emplace_back("Issued by", orDash(issuer));
    // With either date unknown the whole row is dropped, so the number of rows can vary.
    if (summary.notBefore && summary.notAfter)
        rows.emplace_back("Valid", shortDate(*summary.notBefore) + " \u2013 " + shortDate(*summary.notAfter));
    rows.emplace_back("SHA-256", groupedFingerprint());
    return rows;
}

bool CertificateTrustSheet::trustable() const { return TLSPinning::isPrivateHost(report_.host); }

std::string CertificateTrustSheet::guidance() const {
    // The private-host text is a statement in the person's own voice, and trustEnabled also
    // requires checked. For a public host trustEnabled stays false whatever checked says.
    if (trustable())
        return "I compared this fingerprint with the one my server shows (for Proton Bridge: Bridge \u25b8 Settings "
               "\u25b8 Export TLS certificates).";
    return "This is a public server, so Corvane only accepts certificates an authority vouches for. Check the server "
           "name, or contact your provider.";
}

}  // namespace corvane
