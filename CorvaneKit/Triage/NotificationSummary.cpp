/*
 * Builds the texts and picks the sound of a grouped notification from its counts and sample, with
 * each sample line passing through line() for redaction.
 */
#include "Triage/NotificationSummary.h"

#include <fmt/format.h>

#include <algorithm>

#include "AI/SensitiveTextRedactor.h"

namespace corvane {

std::string NotificationSummary::headline() const {
    // The wording follows total, not the sample: 7 messages with 3 samples still read "7 new
    // messages".
    std::string text = total == 1 ? std::string("1 new message") : fmt::format("{} new messages", total);
    if (perAccount.size() >= 2) text += fmt::format(" in {} accounts", perAccount.size());
    return text;
}

std::optional<std::string> NotificationSummary::sound() const {
    // Calling front() on an empty vector is undefined, so this test must come first.
    if (sample.empty()) return std::nullopt;
    return sample.front().sound;
}

std::string NotificationSummary::sampleLines() const {
    std::string text;
    for (std::size_t i = 0; i < sample.size(); ++i) {
        if (i > 0) text += '\n';
        text += line(sample[i].message.senderName(), sample[i].message.subject);
    }
    return text;
}

std::string NotificationSummary::line(std::string_view sender, std::string_view subject) {
    // A copy, since subject is a read-only view; a CR LF pair becomes two spaces.
    std::string oneLine(subject);
    std::replace(oneLine.begin(), oneLine.end(), '\r', ' ');
    std::replace(oneLine.begin(), oneLine.end(), '\n', ' ');
    std::string text(sender);
    text += ": ";
    text += SensitiveTextRedactor::redact(oneLine);
    return text;
}

}  // namespace corvane
