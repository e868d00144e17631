#pragma once
// The iMIP reply (RFC 6047) to an invitation: a multipart/alternative mail with a short text part
// and a text/calendar part with METHOD:REPLY carrying the user's participation status, both in
// base64. The organizer's address comes from the invitation, that is from outside: it must pass
// the recipient guard or no reply is built.
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "Calendar/CalendarInvite.h"
#include "MIME/MailAddress.h"
#include "Support/Date.h"
#include "Trust/RecipientGuard.h"

namespace corvane::IMIPMessage {

// The organizer's address failed the recipient guard.
struct OrganizerRefused {
    RecipientGuard::Rejection reason;

    // "Can't reply to the organizer: " and the guard's reason.
    std::string message() const;

    friend bool operator==(const OrganizerRefused&, const OrganizerRefused&) = default;
};

// The whole reply message, CR LF line ends. `date` is the moment of the reply (Date header and
// DTSTAMP); `timeZone` (an ICU zone id, empty for the current zone) writes the Date header and the
// dates of an all-day event. A missing boundary or Message-ID is generated.
std::expected<std::string, OrganizerRefused> reply(const MailAddress& attendee, const MailAddress& organizer,
                                                   const CalendarInvite& invite, CalendarInvite::Response response,
                                                   std::optional<std::string_view> inReplyTo, Date date,
                                                   std::string_view timeZone,
                                                   std::optional<std::string_view> boundary = std::nullopt,
                                                   std::optional<std::string_view> messageID = std::nullopt);

// The iCalendar text of the reply, lines folded at 75 octets, each ended by CR LF.
std::string replyCalendar(const CalendarInvite& invite, const MailAddress& attendee, CalendarInvite::Response response,
                          Date date, std::string_view timeZone = {});

}  // namespace corvane::IMIPMessage
