#pragma once
// The notice of a follow-up that came due without a reply, the same from the app and from the
// background helper, so either one's notice replaces the other's by identifier.
#include <string>
#include <string_view>

#include "Accounts/FollowUp.h"

namespace corvane {

struct FollowUpReminder {
    static constexpr std::string_view title = "No reply yet";
    // The subject, or "(no subject)".
    static std::string subtitle(const FollowUp& followUp);
    // The user's abbreviated date without a time ("Jan 5, 2025" in English).
    static std::string abbreviatedDate(Date date);
    // "Sent to " + the first two recipients + " on " + the sent date (the user's abbreviated date,
    // no time) + ". Time to follow up?".
    static std::string body(const FollowUp& followUp);
    // "followup-" + the account id + "-" + the Message-ID.
    static std::string identifier(const FollowUp& followUp);
};

}  // namespace corvane
