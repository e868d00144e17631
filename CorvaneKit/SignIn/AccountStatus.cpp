/*
 * Puts an account's status into words for the user. Both methods read the current case of the
 * variant; the label of a retrying account also depends on the time passed in, so it must be asked
 * for again as time moves on.
 */
#include "SignIn/AccountStatus.h"

#include "SignIn/RetryCountdown.h"
#include "Support/LinuxWording.h"

namespace corvane {

std::string AccountStatus::label(Date now) const {
    // One overload per case and no catch-all: a case added to the variant won't compile until it
    // gets a label here.
    struct Visitor {
        Date now;
        std::string operator()(const Idle&) const { return "Up to date"; }
        std::string operator()(const Retrying& retrying) const { return RetryCountdown::text(retrying.at, now); }
        std::string operator()(const NeedsPassword&) const { return "Password needed"; }
        std::string operator()(const Syncing&) const { return "Syncing\u2026"; }
        std::string operator()(const Offline&) const { return "Offline"; }
        std::string operator()(const Paused&) const { return "Paused"; }
    };
    return std::visit(Visitor{now}, value_);
}

std::optional<std::string> AccountStatus::detail() const {
    if (const auto* retrying = as<Retrying>()) return retrying->reason;
    if (const auto* needsPassword = as<NeedsPassword>()) return needsPassword->reason;
    if (is<Offline>()) {
        return LinuxWording::localized("This Mac isn't connected to the internet. Corvane catches up when it's back.");
    }
    if (is<Paused>()) return "Sync is paused for this account. Resume it to get new mail.";
    // Idle and Syncing end here. A newly added case would too, without a compile error.
    return std::nullopt;
}

}  // namespace corvane
