#pragma once
// A certificate failure that carries the report of the certificate the server presented, so that
// the user can be shown what was sent and decide whether to trust it.
#include <utility>

#include "Protocols/TLSCertificateReport.h"
#include "Support/Date.h"

namespace corvane {

class TransportError;

class TLSCertificateError {
public:
    enum class Kind {
        // The endpoint has pins and the certificate presented is not among them.
        pinMismatch,
        // Ordinary verification refused the certificate. The transport never raises this; it is
        // for callers that hold the report of a refused certificate.
        untrusted,
    };

    static TLSCertificateError pinMismatch(TLSCertificateReport report) {
        return TLSCertificateError(Kind::pinMismatch, std::move(report));
    }
    static TLSCertificateError untrusted(TLSCertificateReport report) {
        return TLSCertificateError(Kind::untrusted, std::move(report));
    }

    Kind kind() const { return kind_; }
    const TLSCertificateReport& report() const { return report_; }

    // The report's explanations at `now`: for a pin mismatch the sentence that the certificate
    // changed since the user trusted it comes first.
    std::string description(Date now) const;
    // The same at the current time.
    std::string description() const;

    // Whether `error` is a certificate failure, so that the caller can fetch the certificate with
    // the inspector and offer to trust it.
    static bool classify(const TransportError& error);

    friend bool operator==(const TLSCertificateError&, const TLSCertificateError&) = default;

private:
    TLSCertificateError(Kind kind, TLSCertificateReport report) : kind_(kind), report_(std::move(report)) {}

    Kind kind_;
    TLSCertificateReport report_;
};

}  // namespace corvane
