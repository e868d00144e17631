/*
 * Checks the texts and rows that present an invitation: its guests, the caption of an answer,
 * whether it can be answered at all, its place among the day's events and the help text of an
 * answer. The tests call InviteCard's static functions on invitations built by cardInvite, and
 * reach the special cases by changing one field of such an invitation. The day's events are
 * written by hand and passed in as a list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Reading/core/InviteCard.h"
#include "Support/tests/TestCalendar.h"

namespace corvane {
namespace {

using std::chrono::hours;
using std::chrono::seconds;

// Role stays unset and rsvp false, so no result here may depend on them.
CalendarPerson cardPerson(std::string email, std::optional<std::string> name = std::nullopt,
                          std::optional<CalendarPerson::Status> status = std::nullopt) {
    return {.name = std::move(name), .email = std::move(email), .status = status, .role = std::nullopt, .rsvp = false};
}

// The attendee list holds guestCount + 1 people, the organizer being one of them, so a count taken
// straight from the list would be one too high.
CalendarInvite cardInvite(std::size_t guestCount = 0) {
    CalendarInvite invite;
    invite.method = CalendarInvite::Method::request;
    invite.uid = "card@example.test";
    invite.summary = "Design review";
    invite.start = testing::at("2026-03-02T10:00:00Z");
    invite.end = invite.start + hours(1);
    invite.organizer = cardPerson("Bea@Example.test", "Bea");
    // The organizer listed among the attendees, in another letter case, is no guest.
    invite.attendees.push_back(cardPerson("bea@example.TEST", "Bea", CalendarPerson::Status::accepted));
    for (std::size_t i = 0; i < guestCount; ++i) invite.attendees.push_back(cardPerson("guest" + std::to_string(i) + "@example.test"));
    return invite;
}

// guests() returns the full list however long it is, while moreGuests() takes a count and speaks
// of those beyond 30: 30 gives an empty text, 31 gives 1 more and 45 gives 15 more.
TEST(InviteCard, GuestsCountAndListLeaveTheOrganizerOut) {
    struct Case {
        std::size_t guests;
        const char* text;
        const char* more;
    };
    for (const auto& c : std::vector<Case>{{0, "Bea", ""},
                                           {1, "Bea and 1 guest", ""},
                                           {2, "Bea and 2 guests", ""},
                                           {30, "Bea and 30 guests", ""},
                                           {31, "Bea and 31 guests", "and 1 more"},
                                           {45, "Bea and 45 guests", "and 15 more"}}) {
        const auto invite = cardInvite(c.guests);
        EXPECT_EQ(InviteCard::guests(invite).size(), c.guests);
        EXPECT_EQ(InviteCard::guestsText(invite), c.text);
        EXPECT_EQ(InviteCard::moreGuests(InviteCard::guests(invite).size()), c.more) << c.guests;
    }
    // The text begins with the organizer's name, so without an organizer it is empty even though
    // attendees remain on the list.
    auto unorganized = cardInvite(2);
    unorganized.organizer.reset();
    EXPECT_EQ(InviteCard::guestsText(unorganized), "");
}

// No status and needsAction both mean that there is no answer yet, and both give an empty caption.
TEST(InviteCard, CaptionsFollowTheGuestsAnswer) {
    using Status = CalendarPerson::Status;
    const std::vector<std::pair<std::optional<Status>, const char*>> cases{
        {std::nullopt, ""}, {Status::needsAction, ""}, {Status::accepted, "Going"},
        {Status::declined, "Not going"}, {Status::tentative, "Maybe"}, {Status::delegated, "Delegated"}};
    for (const auto& [status, caption] : cases) EXPECT_EQ(InviteCard::caption(status), caption);
}

// An answer needs a request, an organizer, and an organizer's address that is not among the
// reader's own. Each refusal below breaks one of these on a fresh invitation, so a false result
// has a single cause.
TEST(InviteCard, OnlyARequestFromSomeoneElseCanBeAnswered) {
    const std::vector<std::string> own{"arne@example.test", "ARNE.work@example.test"};
    EXPECT_TRUE(InviteCard::canRespond(cardInvite(), own));
    auto mine = cardInvite();
    // ARNE.work in the own list and arne.WORK here each hold capitals, so lowering just one of the
    // two sides would miss the match.
    mine.organizer = cardPerson("arne.WORK@example.test");
    EXPECT_FALSE(InviteCard::canRespond(mine, own));
    auto cancelled = cardInvite();
    cancelled.method = CalendarInvite::Method::cancel;
    EXPECT_FALSE(InviteCard::canRespond(cancelled, own));
    auto unorganized = cardInvite();
    unorganized.organizer.reset();
    EXPECT_FALSE(InviteCard::canRespond(unorganized, own));
}

TEST(InviteCard, TheDayPlacesTheInvitationAmongTheCalendarsEvents) {
    const auto invite = cardInvite();
    // Events differ in id, start and the all-day flag alone, which leaves these to decide the
    // order of the rows.
    const auto at = [](std::string id, Date start, bool allDay = false) {
        return CalendarBridge::DayEvent{std::move(id), "Event", start, start + hours(1), allDay, "#3366ff", false};
    };
    const Date start = invite.start;
    const Date midnight = testing::at("2026-03-02T00:00:00Z");
    struct Case {
        const char* name;
        std::vector<CalendarBridge::DayEvent> events;
        std::optional<std::string> existing;
        std::vector<std::string> rows;
    };
    std::vector<CalendarBridge::DayEvent> early;
    std::vector<std::string> earlyIDs;
    // e0 to e7 start from 00:00 to 07:00, before the invitation at 10:00. The day holds seven
    // rows, so e0 to e6 are expected, and both e7 and the invitation fall off the end.
    for (int i = 0; i < 8; ++i) {
        early.push_back(at("e" + std::to_string(i), midnight + hours(i)));
        if (i < 7) earlyIDs.push_back("e" + std::to_string(i));
    }
    const std::vector<Case> cases{
        {"an empty day", {}, std::nullopt, {"invite"}},
        {"all-day first, the invitation by its start", {at("late", start + hours(2)), at("all", midnight, true), at("early", start - hours(2))},
         std::nullopt, {"all", "early", "invite", "late"}},
        {"the calendar holds it: its own row stands for it", {at("held", start + seconds(30)), at("late", start + hours(2))}, "held",
         {"held", "late"}},
        {"a row starting with it stays before it", {at("same", start)}, std::nullopt, {"same", "invite"}},
        {"eight earlier events crowd it out", early, std::nullopt, earlyIDs},
    };
    for (const auto& c : cases) {
        std::optional<CalendarEvent> existing;
        // This copy starts exactly with the invitation while the row with the same id starts 30
        // seconds later, so comparing exact start times would not find that row.
        if (c.existing) existing = CalendarEvent{*c.existing, "Event", start, start + hours(1), false, "", false};
        std::vector<std::string> ids;
        for (const auto& row : InviteCard::day(c.events, invite, existing)) {
            ids.push_back(row.event.id);
            // A row from the calendar that stands for the invitation keeps its own id and is not
            // marked as the invitation.
            EXPECT_EQ(row.isInvite, row.event.id == "invite") << c.name;
        }
        EXPECT_EQ(ids, c.rows) << c.name;
    }
    auto untitled = invite;
    untitled.summary.clear();
    EXPECT_EQ(InviteCard::day({}, untitled, std::nullopt).at(0).event.title, "Invitation");
}

TEST(InviteCard, AnswerHelpNamesTheAnswer) {
    EXPECT_EQ(InviteCard::answerHelp(CalendarInvite::Response::maybe, false), "Reply “Maybe” to the organizer");
    EXPECT_EQ(InviteCard::answerHelp(CalendarInvite::Response::accept, true), "You answered “Accept”. Click to send it again.");
}

}  // namespace
}  // namespace corvane
