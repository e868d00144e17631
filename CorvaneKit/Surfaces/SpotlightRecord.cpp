/*
 * Builds the desktop search record of a message, either from an Inbox candidate, where link,
 * redacted subject and sender text are derived, or from ready-made fields.
 */
#include "Surfaces/SpotlightRecord.h"

#include <utility>

#include "Surfaces/CorvaneLink.h"
#include "Surfaces/InboxCandidate.h"
#include "Surfaces/WidgetSnapshotBuilder.h"

namespace corvane {

SpotlightRecord::SpotlightRecord(const InboxCandidate& candidate)
    : identifier(CorvaneLink::message(candidate.accountID, candidate.message.mailbox, candidate.message.uid).url().string()),
      domain(candidate.accountID.string()),
      title(WidgetSnapshotBuilder::redactedSubject(candidate.message.subject)),
      sender(WidgetSnapshotBuilder::senderText(candidate.message)),
      date(candidate.message.date) {
    // A message without a From address leaves senderEmail unset, even though sender still gets its
    // fallback text.
    if (!candidate.message.from.empty()) senderEmail = candidate.message.from.front().email;
}

// Stores the values as given: no redaction happens here, so the caller must pass a title that is
// already redacted.
SpotlightRecord::SpotlightRecord(std::string identifier, std::string domain, std::string title, std::string sender,
                                 std::optional<std::string> senderEmail, Date date)
    : identifier(std::move(identifier)),
      domain(std::move(domain)),
      title(std::move(title)),
      sender(std::move(sender)),
      senderEmail(std::move(senderEmail)),
      date(date) {}

}  // namespace corvane
