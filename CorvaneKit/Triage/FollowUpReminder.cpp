#include "Triage/FollowUpReminder.h"

#include <chrono>
#include <memory>

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "Support/ShortTime.h"

namespace corvane {

std::string FollowUpReminder::abbreviatedDate(Date date) {
    std::unique_ptr<icu::DateFormat> format(
        icu::DateFormat::createDateInstance(icu::DateFormat::kMedium, timeLocale()));
    if (!format) return {};
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch()).count();
    icu::UnicodeString text;
    format->format(static_cast<UDate>(millis), text);
    std::string out;
    text.toUTF8String(out);
    return out;
}

std::string FollowUpReminder::subtitle(const FollowUp& followUp) {
    return followUp.subject.empty() ? "(no subject)" : followUp.subject;
}

std::string FollowUpReminder::body(const FollowUp& followUp) {
    std::string names;
    for (std::size_t index = 0; index < followUp.recipients.size() && index < 2; ++index) {
        if (index > 0) names += ", ";
        names += followUp.recipients[index];
    }
    return "Sent to " + names + " on " + abbreviatedDate(followUp.sent) + ". Time to follow up?";
}

std::string FollowUpReminder::identifier(const FollowUp& followUp) {
    return "followup-" + followUp.accountID.string() + "-" + followUp.messageID;
}

}  // namespace corvane
