/*
 * Turns an account's status, a variant with one type per state, into what the sidebar draws: a
 * symbol name, a short label and a detail sentence. Each of these comes from a std::visit with one
 * lambda per state, so a state added to the variant doesn't compile until each visit handles it.
 * Only a retry depends on the time: retryText() words its countdown, and textsChangeAt() works out
 * when that wording next differs. Those two use the same rounding and must change together.
 */
#include "MailStore/core/SidebarAccountStatus.h"

#include <chrono>

namespace corvane {

namespace {

// Joins the lambdas it is built from into one callable: it inherits from each and brings their
// call operators into one overload set, from which std::visit picks by the state held.
template <class... F> struct StatusVisit : F... {
    using F::operator()...;
};

}  // namespace

bool SidebarAccountStatus::needsAttention() const {
    return is<NeedsPassword>() || is<NeedsSignIn>() || is<Blocked>() || is<Failing>();
}

std::optional<std::string> SidebarAccountStatus::symbolName() const {
    return std::visit(StatusVisit{
                          [](const Retrying&) -> std::optional<std::string> { return "clock.arrow.circlepath"; },
                          [](const NeedsPassword&) -> std::optional<std::string> { return "key.fill"; },
                          [](const NeedsSignIn&) -> std::optional<std::string> {
                              return "person.crop.circle.badge.exclamationmark";
                          },
                          [](const Blocked&) -> std::optional<std::string> { return "hand.raised"; },
                          [](const Failing&) -> std::optional<std::string> { return "exclamationmark.triangle"; },
                          [](const Ok&) -> std::optional<std::string> { return std::nullopt; },
                          [](const Syncing&) -> std::optional<std::string> { return "arrow.triangle.2.circlepath"; },
                          [](const Offline&) -> std::optional<std::string> { return "wifi.slash"; },
                          [](const Paused&) -> std::optional<std::string> { return "pause.circle"; },
                      },
                      value);
}

// Ok and Syncing give no label here, though detailText() has words for both.
std::optional<std::string> SidebarAccountStatus::shortLabel(Date now) const {
    return std::visit(StatusVisit{
                          [&](const Retrying& retrying) -> std::optional<std::string> {
                              return retryText(retrying.at, now);
                          },
                          [](const NeedsPassword&) -> std::optional<std::string> { return "Needs password"; },
                          [](const NeedsSignIn&) -> std::optional<std::string> { return "Sign in again"; },
                          [](const Blocked&) -> std::optional<std::string> { return "Access blocked"; },
                          [](const Failing& failing) -> std::optional<std::string> { return failing.status; },
                          [](const Ok&) -> std::optional<std::string> { return std::nullopt; },
                          [](const Syncing&) -> std::optional<std::string> { return std::nullopt; },
                          [](const Offline&) -> std::optional<std::string> { return "Offline"; },
                          [](const Paused&) -> std::optional<std::string> { return "Paused"; },
                      },
                      value);
}

std::string SidebarAccountStatus::detailText(Date now) const {
    return std::visit(StatusVisit{
                          [&](const Retrying& retrying) {
                              const std::string phrase = retryText(retrying.at, now) + ".";
                              // With no reason the phrase stands alone, so the text doesn't start
                              // with a space.
                              return retrying.reason.empty() ? phrase : retrying.reason + " " + phrase;
                          },
                          [](const NeedsPassword& needs) { return needs.reason + " Click to enter the password."; },
                          [](const NeedsSignIn& needs) { return needs.reason + " Click to sign in again."; },
                          [](const Blocked& blocked) { return blocked.reason; },
                          [](const Failing& failing) { return failing.detail; },
                          [](const Ok&) { return std::string("Up to date"); },
                          [](const Syncing&) { return std::string("Syncing"); },
                          [](const Offline&) { return std::string("The server can't be reached. Corvane keeps trying."); },
                          [](const Paused&) { return std::string("Sync is paused for this account."); },
                      },
                      value);
}

std::string SidebarAccountStatus::retryText(std::optional<Date> at, Date now) {
    if (!at) return "Retrying shortly";
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(*at - now).count();
    // The cast cuts off fractions, so 59.9 seconds left count as 59, and a retry time already past
    // gives zero or less. Both read as "shortly".
    if (seconds < 60) return "Retrying shortly";
    // Minutes round up: 60 s give 1 min, 61 s give 2 min, and 3541 s give 60, which reads "1 h".
    // Hours round down: 119 minutes still read "1 h".
    const auto minutes = (seconds + 59) / 60;
    if (minutes > 59) return "Retrying in " + std::to_string(minutes / 60) + " h";
    return "Retrying in " + std::to_string(minutes) + " min";
}

std::optional<Date> SidebarAccountStatus::textsChangeAt(Date now) const {
    const auto* retrying = std::get_if<Retrying>(&value);
    if (!retrying || !retrying->at) return std::nullopt;
    const auto left = std::chrono::duration_cast<std::chrono::seconds>(*retrying->at - now).count();
    // Already "shortly", which stays until the status itself changes.
    if (left < 60) return std::nullopt;
    // The phrase reads whole seconds left as whole minutes rounded up, and from an hour on whole
    // hours of those: it next moves at the first minute count that reads otherwise, and from one
    // minute left it says "shortly".
    const auto minutes = (left + 59) / 60;
    // 125 minutes read "2 h" and next change at 119 ("1 h"); 90 minutes read "1 h" and change at
    // 59 ("59 min"); 3 minutes change at 2.
    const auto next = minutes > 59 ? minutes / 60 * 60 - 1 : minutes - 1;
    // The highest second count with the next reading: 2 minutes begin at 120 s, as 121 s still
    // round up to 3. A next of 0 stands for "shortly", which begins at 59 s. With 150 s left, the
    // result lies one clock tick after the point 121 s before the retry.
    const auto secondsLeft = next > 0 ? next * 60 : 59;
    // The first instant whose whole seconds left are that many.
    return *retrying->at - std::chrono::seconds(secondsLeft + 1) + Date::duration(1);
}

}  // namespace corvane
