/*
 * Derives the invitation card's texts, guest list and day rows from the invite, keeping no state
 * between calls. Addresses are compared in lowercase throughout, so the organizer is recognized
 * whatever the letter case. The guest count in the text comes from the same filtered list the card
 * shows, so the two can't differ.
 */
#include "Reading/core/InviteCard.h"

#include <algorithm>

#include "Support/Text.h"

namespace corvane {

namespace {

std::string inviteAddress(std::string_view address) { return text::lowercased(address); }

}  // namespace

bool InviteCard::canRespond(const CalendarInvite& invite, const std::vector<std::string>& ownAddresses) {
    if (!invite.expectsReply()) return false;
    // Reading the organizer here relies on expectsReply() being true only for an invite that has
    // one.
    const auto organizer = inviteAddress(invite.organizer->email);
    return std::ranges::none_of(ownAddresses, [&](const std::string& own) { return inviteAddress(own) == organizer; });
}

std::vector<CalendarPerson> InviteCard::guests(const CalendarInvite& invite) {
    const auto organizer = invite.organizer ? inviteAddress(invite.organizer->email) : std::string();
    std::vector<CalendarPerson> out;
    for (const auto& attendee : invite.attendees)
        if (inviteAddress(attendee.email) != organizer) out.push_back(attendee);
    return out;
}

std::string InviteCard::guestsText(const CalendarInvite& invite) {
    if (!invite.organizer) return {};
    auto text = invite.organizer->displayName();
    const auto count = guests(invite).size();
    // Counts guests without the organizer: an organizer Bea who is also listed among four
    // attendees gives "Bea and 3 guests".
    if (count > 0) text += " and " + std::to_string(count) + " guest" + (count == 1 ? "" : "s");
    return text;
}

std::string InviteCard::caption(const std::optional<CalendarPerson::Status>& status) {
    if (!status) return {};
    switch (*status) {
    case CalendarPerson::Status::accepted: return "Going";
    case CalendarPerson::Status::declined: return "Not going";
    case CalendarPerson::Status::tentative: return "Maybe";
    case CalendarPerson::Status::delegated: return "Delegated";
    // No answer yet gets the same empty caption as an unknown status.
    case CalendarPerson::Status::needsAction: break;
    }
    return {};
}

std::string InviteCard::moreGuests(std::size_t count) {
    // The limit is taken off first: 45 guests give "and 15 more", exactly 30 give nothing.
    return count > guestLimit ? "and " + std::to_string(count - guestLimit) + " more" : std::string();
}

std::string InviteCard::title(const CalendarInvite& invite) { return invite.summary.empty() ? "Invitation" : invite.summary; }

std::string InviteCard::answerTitle(CalendarInvite::Response response) {
    switch (response) {
    case CalendarInvite::Response::accept: return "Accept";
    case CalendarInvite::Response::maybe: return "Maybe";
    case CalendarInvite::Response::decline: break;
    }
    return "Decline";
}

std::string InviteCard::answerHelp(CalendarInvite::Response response, bool selected) {
    const auto title = answerTitle(response);
    return selected ? "You answered “" + title + "”. Click to send it again." : "Reply “" + title + "” to the organizer";
}

std::vector<InviteCard::DayRow> InviteCard::day(std::vector<CalendarBridge::DayEvent> events, const CalendarInvite& invite,
                                                const std::optional<CalendarEvent>& existing) {
    std::vector<DayRow> rows;
    bool held = false;
    for (auto& event : events) {
        // Once one event matches, the flag stays set for the rest of the day. The id is compared
        // before the event is moved into its row.
        held = held || (existing && event.id == existing->id);
        rows.push_back({std::move(event), false});
    }
    if (!held)
        rows.push_back({{"invite", title(invite), invite.start, invite.effectiveEnd(), invite.isAllDay, "", false}, true});
    // The sort is stable and the invitation was added last, so it comes after events with the same
    // start. All-day rows go first whatever their start.
    std::stable_sort(rows.begin(), rows.end(), [](const DayRow& a, const DayRow& b) {
        if (a.event.isAllDay != b.event.isAllDay) return a.event.isAllDay;
        return a.event.start < b.event.start;
    });
    // Cut only after sorting, so the rows kept are the first seven in display order, and the
    // invitation's own row counts towards them.
    if (rows.size() > dayRowLimit) rows.resize(dayRowLimit);
    return rows;
}

}  // namespace corvane
