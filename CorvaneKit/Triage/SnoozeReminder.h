#pragma once
// The notice of a snoozed message coming back, the same from the app and from the background
// helper, so either one's notice replaces the other's by identifier.
#include <cstddef>
#include <string>

#include "Accounts/SnoozeEntry.h"
#include "Support/Date.h"
#include "Support/Uuid.h"

namespace corvane {

struct SnoozeReminder {
    // The returns of one account that get a notice each; the rest share one.
    static constexpr std::size_t noticesPerPass = 3;

    // "snooze-" + the account id + "-" + the Message-ID + "-" + the wake time in whole seconds.
    static std::string identifier(const Uuid& accountID, const SnoozeEntry& entry);
    // "Snoozed: " + the sender, or "Snoozed: message" without one.
    static std::string title(const SnoozeEntry& entry);
    // The subject, or "(no subject)".
    static std::string subtitle(const SnoozeEntry& entry);
    // "Back in your inbox (" + the account's address + ").".
    static std::string body(const std::string& accountEmail);

    // The one notice for the returns beyond the first three: "2 more snoozed messages are back"
    // (one form for every count), keyed "snooze-summary-" + the account id + "-" + now in seconds.
    static std::string moreTitle(std::size_t more);
    static std::string moreIdentifier(const Uuid& accountID, Date now);
};

}  // namespace corvane
