#pragma once
// What the pin check of one connection found: the report of a certificate it refused and whether
// an unpinned certificate was presented. Shared by the connection's TLS set-up, which writes it
// during the handshake, and the transport, which reads it when the connection fails.
#include <mutex>
#include <optional>

#include "Protocols/TLSCertificateReport.h"

namespace corvane {

class TLSVerificationCapture {
public:
    struct State {
        std::optional<TLSCertificateReport> report;
        bool pinMismatch = false;
    };

    // A present report replaces the stored one (an absent one keeps it); the mismatch flag, once
    // set, stays set.
    void record(std::optional<TLSCertificateReport> report, bool pinMismatch);
    // The report and the flag, read together.
    State state() const;

private:
    mutable std::mutex lock_;
    std::optional<TLSCertificateReport> report_;
    bool pinMismatch_ = false;
};

}  // namespace corvane
