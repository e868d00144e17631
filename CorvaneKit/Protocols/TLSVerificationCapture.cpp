/*
 * Both functions hold one mutex, so a reader gets copies of the report and flag from the same
 * moment, never half of a record() call.
 */
#include "Protocols/TLSVerificationCapture.h"

#include <utility>

namespace corvane {

void TLSVerificationCapture::record(std::optional<TLSCertificateReport> report, bool pinMismatch) {
    std::lock_guard lock(lock_);
    if (report) report_ = std::move(report);
    pinMismatch_ = pinMismatch_ || pinMismatch;
}

TLSVerificationCapture::State TLSVerificationCapture::state() const {
    std::lock_guard lock(lock_);
    return {report_, pinMismatch_};
}

}  // namespace corvane
