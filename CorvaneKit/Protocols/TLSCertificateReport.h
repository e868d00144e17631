#pragma once
// The certificate a mail server presented on one connection, and what is wrong with it, in
// words for the user.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Protocols/X509Summary.h"
#include "Support/Date.h"
#include "Support/Json.h"

namespace corvane {

struct TLSCertificateReport {
    enum class Problem { expired, notYetValid, hostMismatch, selfSigned, untrustedIssuer, pinMismatch };

    std::string host;  // as the connection was opened, case kept
    int port = 0;
    std::string fingerprint;  // SHA-256 of the leaf, 64 lower-case hex digits
    X509Summary summary;      // of the leaf
    int chainLength = 0;      // certificates the server sent, the leaf included

    TLSCertificateReport() = default;
    // Stores the fingerprint lower-cased.
    TLSCertificateReport(std::string host, int port, std::string fingerprint, X509Summary summary,
                         int chainLength);

    // From the chain as the server sent it (leaf first); nullopt when it is empty or the leaf
    // can't be read.
    static std::optional<TLSCertificateReport> fromChain(std::string host, int port,
                                                         const std::vector<std::vector<std::uint8_t>>& chain);

    // The problems at `date`, in the order pinMismatch, expired, notYetValid, hostMismatch, then
    // selfSigned or untrustedIssuer. With issuerTrusted false the list is never empty. Pins are
    // compared exactly as given (lower-case hex, as TLSFingerprint::normalized makes them).
    std::vector<Problem> problems(Date date, bool issuerTrusted, const std::set<std::string>& pins) const;
    // One sentence per problem joined by spaces, dates in the user's locale and time zone.
    std::string explanations(Date date, bool issuerTrusted, const std::set<std::string>& pins) const;

    std::string displayFingerprint() const;
    std::string endpointKey() const;
    bool isPrivateHost() const;

    static std::string_view rawValue(Problem problem);
    static std::optional<Problem> problemFromRawValue(std::string_view raw);

    friend bool operator==(const TLSCertificateReport&, const TLSCertificateReport&) = default;
};

template <>
struct JsonCodec<TLSCertificateReport::Problem> {
    static void write(const JsonWriter& out, TLSCertificateReport::Problem value);
    static JsonResult<TLSCertificateReport::Problem> read(const JsonReader& in);
};

// All five fields, required.
template <>
struct JsonCodec<TLSCertificateReport> {
    static void write(const JsonWriter& out, const TLSCertificateReport& value);
    static JsonResult<TLSCertificateReport> read(const JsonReader& in);
};

}  // namespace corvane

template <>
struct std::hash<corvane::TLSCertificateReport> {
    std::size_t operator()(const corvane::TLSCertificateReport& value) const noexcept;
};
