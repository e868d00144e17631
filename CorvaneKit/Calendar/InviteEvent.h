#pragma once
// The calendar event saved for an invitation, as one VEVENT: the title ("Invitation" when the
// invitation has none), its times (an all-day event by its dates alone, a timed one in the
// invitation's zone when that is a named zone, else in UTC), place, notes, link and, when the
// calendar can repeat by it, the whole RRULE as the invitation wrote it. No organizer, attendees
// or alarms: the event is the person's own copy (the copy handed to a calendar program aside).
#include <string>
#include <string_view>

#include "Calendar/CalendarInvite.h"
#include "Support/Date.h"

namespace corvane {

struct InviteEvent {
    // The VEVENT, lines folded and ended by CR LF.
    std::string vevent;
    // The invitation repeats.
    bool repeats = false;
    // It repeats in a way the calendar can't: it is saved as a single event.
    bool repeatDropped = false;

    static InviteEvent make(const CalendarInvite& invite, std::string_view uid, Date stamp);
    // The event as handed to a calendar program to import: under the invitation's own UID and
    // with its organizer, so that the organizer's later updates and cancellations find it there.
    static InviteEvent handedOver(const CalendarInvite& invite, Date stamp);

    // A whole calendar file holding the event, for a calendar program to import.
    std::string calendarFile() const;
};

}  // namespace corvane
