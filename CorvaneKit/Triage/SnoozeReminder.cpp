#include "Triage/SnoozeReminder.h"

#include <chrono>

namespace corvane {

namespace {

std::string wholeSeconds(Date date) {
    return std::to_string(std::chrono::duration_cast<std::chrono::seconds>(date.time_since_epoch()).count());
}

}  // namespace

std::string SnoozeReminder::identifier(const Uuid& accountID, const SnoozeEntry& entry) {
    return "snooze-" + accountID.string() + "-" + entry.messageID + "-" + wholeSeconds(entry.until);
}

std::string SnoozeReminder::title(const SnoozeEntry& entry) {
    return "Snoozed: " + (entry.sender.empty() ? std::string("message") : entry.sender);
}

std::string SnoozeReminder::subtitle(const SnoozeEntry& entry) {
    return entry.subject.empty() ? "(no subject)" : entry.subject;
}

std::string SnoozeReminder::body(const std::string& accountEmail) { return "Back in your inbox (" + accountEmail + ")."; }

std::string SnoozeReminder::moreTitle(std::size_t more) {
    return std::to_string(more) + " more snoozed messages are back";
}

std::string SnoozeReminder::moreIdentifier(const Uuid& accountID, Date now) {
    return "snooze-summary-" + accountID.string() + "-" + wholeSeconds(now);
}

}  // namespace corvane
