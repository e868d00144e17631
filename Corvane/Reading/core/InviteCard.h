#pragma once
// What the invitation card shows beside the reader's message, apart from its dates: whether the
// person can answer, the guests (the organizer never among them), their captions, the answer
// buttons' help, and the rows of the person's day with the invitation placed among them. The day
// uses the calendar bridge's own lookup, so the card's "In Calendar" and the day's rows agree.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Calendar/CalendarInvite.h"
#include "MailStore/core/CalendarBridge.h"

namespace corvane {

struct InviteCard {
    struct DayRow {
        CalendarBridge::DayEvent event;
        // The invitation's own entry: the calendar doesn't hold it yet.
        bool isInvite = false;
    };

    static constexpr std::size_t guestLimit = 30;
    static constexpr std::size_t dayRowLimit = 7;

    // A request with an organizer who isn't one of the person's own addresses.
    static bool canRespond(const CalendarInvite& invite, const std::vector<std::string>& ownAddresses);
    // The attendees but the organizer, in the invitation's order.
    static std::vector<CalendarPerson> guests(const CalendarInvite& invite);
    // "Bea", "Bea and 1 guest", "Bea and 3 guests"; empty without an organizer.
    static std::string guestsText(const CalendarInvite& invite);
    // "Going", "Not going", "Maybe", "Delegated"; empty for no answer yet.
    static std::string caption(const std::optional<CalendarPerson::Status>& status);
    // "and 15 more" past the first 30 guests; empty otherwise.
    static std::string moreGuests(std::size_t count);
    // "Invitation" for an untitled one.
    static std::string title(const CalendarInvite& invite);
    static std::string answerTitle(CalendarInvite::Response response);
    static std::string answerHelp(CalendarInvite::Response response, bool selected);

    // The day's rows: the bridge's events for the invitation's day, the invitation's entry added
    // when the calendar doesn't hold it (`existing` is the bridge's event for it), all-day entries
    // first, then by start, at most 7.
    static std::vector<DayRow> day(std::vector<CalendarBridge::DayEvent> events, const CalendarInvite& invite,
                                   const std::optional<CalendarEvent>& existing);
};

}  // namespace corvane
