/*
 * Runs a CalendarBridge against a calendar held in memory and checks what it looks up, adds, hands
 * over and removes. Tests go through a BridgeRig, which gives the bridge its own defaults file in
 * a scratch folder and keeps a pointer to the fake behind it, so a test can set the calendar's
 * state and read back what it was asked to do. The bridge records the event id and organizer under
 * each invitation's UID in those defaults, and later lookups and cancellations depend on these
 * records. The fake answers within the call, so results are checked at once. The bridge also
 * caches its answers, so a test that edits the stored events directly has to call changed() before
 * the bridge looks again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "MailStore/core/BoundedDefaults.h"
#include "MailStore/core/CalendarBridge.h"
#include "Platform/DefaultsDomain.h"
#include "Support/tests/ScratchFolder.h"
#include "Support/tests/TestCalendar.h"

namespace corvane {
namespace {

using std::chrono::hours;
using std::chrono::seconds;

// A calendar held in memory that answers at once.
class FakeCalendar : public CalendarBackend {
public:
    bool up = true;
    std::vector<CalendarEvent> stored;
    std::vector<std::string> savedEvents;
    // One entry per successful remove: the event id and the occurrence, which is unset when the
    // whole event or series was to go.
    std::vector<std::pair<std::string, std::optional<Date>>> removals;
    // While set, add and remove answer with this text and return before they record or change
    // anything.
    std::optional<std::string> failure;

    bool available() const override { return up; }
    // What asking the service again finds: up or down; unset, as it was.
    std::optional<bool> upWhenAskedAgain;
    // Counts the calls to reconnect, so a test can tell that the service was asked exactly once.
    int askedAgain = 0;
    void reconnect(std::function<void()> settled) override {
        ++askedAgain;
        if (upWhenAskedAgain) up = *upWhenAskedAgain;
        settled();
    }
    // The range is half open: an event ending exactly at `from` or starting exactly at `to` is
    // left out. The second test on the start keeps events of no length, since one that starts and
    // ends at `from` fails `end > from` but still belongs to the range.
    std::vector<CalendarEvent> events(Date from, Date to) const override {
        std::vector<CalendarEvent> out;
        for (const auto& event : stored)
            if (event.start < to && (event.end > from || event.start >= from)) out.push_back(event);
        return out;
    }
    std::optional<CalendarEvent> event(const std::string& id) const override {
        for (const auto& event : stored)
            if (event.id == id) return event;
        return std::nullopt;
    }
    // Ids count the saved events after the new one is appended, so the first is "saved-1".
    void add(std::string vevent, std::function<void(std::expected<std::string, std::string>)> done) override {
        if (failure) return done(std::unexpected(*failure));
        savedEvents.push_back(vevent);
        const auto id = "saved-" + std::to_string(savedEvents.size());
        // Title and times are placeholders, not read from the VEVENT, so a lookup by title and
        // start can't find this event. Only the id handed to `done` leads back to it.
        stored.push_back({id, "saved", Date(), Date(), false, "", false});
        done(id);
    }
    void remove(std::string id, std::optional<Date> occurrence, std::function<void(std::expected<void, std::string>)> done) override {
        if (failure) return done(std::unexpected(*failure));
        removals.emplace_back(id, occurrence);
        // Removing one occurrence leaves the stored series as it is; the test sees that removal
        // only in `removals`.
        if (!occurrence) std::erase_if(stored, [&](const CalendarEvent& event) { return event.id == id; });
        done({});
    }
};

// Members are destroyed in reverse order: the bridge goes first, then the defaults it was given,
// and the folder holding their file last. `defaults` also needs `folder` built before it for its
// path.
struct BridgeRig {
    testing::ScratchFolder folder;
    DefaultsDomain defaults{folder.path() / "Defaults.json"};
    FakeCalendar* calendar = nullptr;
    std::unique_ptr<CalendarBridge> bridge;

    BridgeRig() {
        auto backend = std::make_unique<FakeCalendar>();
        // Taken before the move, which leaves `backend` empty. The bridge owns the calendar from
        // then on, so this pointer is good only as long as the bridge lives.
        calendar = backend.get();
        // Days start at midnight UTC here.
        bridge = std::make_unique<CalendarBridge>(
            defaults, std::move(backend), [](Date moment) { return std::chrono::floor<std::chrono::days>(moment); },
            [] { return testing::at("2026-03-01T08:00:00Z"); });
    }
    // Works only because the answer comes before add returns, as the callback writes to a local.
    // The outcome starts with an error, so a callback that never ran fails the checks for no error
    // instead of passing as success.
    CalendarBridge::Outcome add(const CalendarInvite& invite) {
        CalendarBridge::Outcome outcome{.error = "not answered", .notice = std::nullopt, .handOff = std::nullopt};
        bridge->add(invite, [&](CalendarBridge::Outcome done) { outcome = std::move(done); });
        return outcome;
    }
};

// The UID is the same for each invitation made here, which is what ties a cancellation or a second
// add to the first one.
CalendarInvite meeting(std::string summary = "Budget review", std::string organizer = "bea@example.test") {
    CalendarInvite invite;
    invite.method = CalendarInvite::Method::request;
    invite.uid = "uid-1@example.test";
    invite.summary = std::move(summary);
    invite.start = testing::at("2026-03-02T10:00:00Z");
    invite.end = testing::at("2026-03-02T11:00:00Z");
    invite.organizer = CalendarPerson{.name = "Bea", .email = std::move(organizer), .status = std::nullopt, .role = std::nullopt, .rsvp = false};
    return invite;
}

// Differs from the invitation only in its method and, where a test asks for it, the organizer; the
// UID still matches the bridge's record.
CalendarInvite cancellation(std::string organizer = "bea@example.test") {
    auto cancel = meeting("Budget review", std::move(organizer));
    cancel.method = CalendarInvite::Method::cancel;
    return cancel;
}

// The end is an hour after the start even with `allDay` set, so a test that needs a full day
// builds its event by hand.
CalendarEvent eventAt(std::string id, std::string title, Date start, bool allDay = false) {
    return {std::move(id), std::move(title), start, start + hours(1), allDay, "#3366ff", false};
}

TEST(CalendarBridge, LookupMatchesStartWithinAMinuteAndTitleAsPeopleReadIt) {
    const Date start = testing::at("2026-03-02T10:00:00Z");
    struct Case {
        const char* title;
        seconds offset;
        const char* summary;
        bool found;
    };
    // The minute is exclusive in both directions: 59 seconds off still matches, 60 does not.
    // Titles match without regard to case or surrounding blanks on either side, but punctuation
    // counts, so a hyphen in place of a space is another title.
    const std::vector<Case> cases{
        {"Budget review", seconds(0), "Budget review", true},
        {"Budget review", seconds(59), "Budget review", true},
        {"Budget review", seconds(-59), "Budget review", true},
        {"Budget review", seconds(60), "Budget review", false},
        {"Budget review", seconds(-60), "Budget review", false},
        {" \tBUDGET Review\t", seconds(0), "budget review ", true},
        {"Budget-review", seconds(0), "Budget review", false},
        // An invitation without a title is saved as "Invitation" but isn't found by it.
        {"Invitation", seconds(0), "", false},
    };
    for (const auto& c : cases) {
        BridgeRig rig;
        // "Lunch" starts at exactly the invitation's time and comes first in the list, so a match
        // on time alone would return "other" instead of "e".
        rig.calendar->stored = {eventAt("other", "Lunch", start), eventAt("e", c.title, start + c.offset)};
        const auto found = rig.bridge->existingEvent(meeting(c.summary));
        EXPECT_EQ(found.has_value(), c.found) << c.title << " " << c.offset.count();
        if (found) {
            EXPECT_EQ(found->id, "e");
        }
    }
}

TEST(CalendarBridge, AnAddedEventIsFoundByItsRecordUntilItIsDeleted) {
    BridgeRig rig;
    const auto invite = meeting();
    ASSERT_FALSE(rig.add(invite).error);
    ASSERT_EQ(rig.calendar->savedEvents.size(), 1u);
    EXPECT_NE(rig.calendar->savedEvents[0].find("SUMMARY:Budget review\r\n"), std::string::npos);
    // The record maps the invitation's UID to the id the calendar gave back, here the fake's
    // first.
    EXPECT_EQ(BoundedDefaults::entries(rig.defaults, CalendarBridge::eventsKey).at(invite.uid), "saved-1");
    EXPECT_EQ(BoundedDefaults::entries(rig.defaults, CalendarBridge::organizersKey).at(invite.uid), "bea@example.test");
    EXPECT_EQ(rig.bridge->revision(), 1u);
    // Found through the record, though its stored title and time differ from the invitation's.
    ASSERT_TRUE(rig.bridge->existingEvent(invite));
    EXPECT_EQ(rig.bridge->existingEvent(invite)->id, "saved-1");

    // Adding again changes nothing.
    EXPECT_FALSE(rig.add(invite).error);
    EXPECT_EQ(rig.calendar->savedEvents.size(), 1u);

    // Deleted in the calendar: the cached answer goes with the next change, the stale record is
    // passed over.
    rig.calendar->stored.clear();
    rig.calendar->changed();
    EXPECT_FALSE(rig.bridge->existingEvent(invite));
}

TEST(CalendarBridge, AddOutcomes) {
    {
        BridgeRig rig;
        rig.calendar->failure = "The calendar is read-only.";
        const auto outcome = rig.add(meeting());
        // A failed save passes the calendar's own words on and leaves no record and no new
        // revision. A record written here would name an event that was never stored.
        EXPECT_EQ(outcome.error, "The calendar is read-only.");
        EXPECT_TRUE(BoundedDefaults::entries(rig.defaults, CalendarBridge::eventsKey).empty());
        EXPECT_EQ(rig.bridge->revision(), 0u);
    }
    {
        // No calendar service: the file goes to the desktop's calendar program.
        BridgeRig rig;
        rig.calendar->up = false;
        const auto outcome = rig.add(meeting(""));
        // What is handed over is a whole calendar file, not the bare event, and an empty title
        // becomes "Invitation" in it.
        ASSERT_TRUE(outcome.handOff);
        EXPECT_TRUE(outcome.handOff->starts_with("BEGIN:VCALENDAR\r\n"));
        EXPECT_NE(outcome.handOff->find("SUMMARY:Invitation\r\n"), std::string::npos);
        EXPECT_TRUE(rig.calendar->savedEvents.empty());
    }
    {
        // A rule the calendar can't repeat by: one event, and the person is told.
        BridgeRig rig;
        auto invite = meeting();
        invite.rrule = "FREQ=HOURLY;COUNT=3";
        const auto outcome = rig.add(invite);
        EXPECT_FALSE(outcome.error);
        // A notice is not an error: the event is saved, only without its RRULE line, so it stands
        // once at its start time.
        EXPECT_TRUE(outcome.notice);
        EXPECT_EQ(rig.calendar->savedEvents.at(0).find("RRULE"), std::string::npos);
    }
    {
        // Kept whole for the calendar, month and position parts included.
        BridgeRig rig;
        auto invite = meeting();
        invite.rrule = "FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1;COUNT=6";
        const auto outcome = rig.add(invite);
        EXPECT_FALSE(outcome.notice);
        // The rule means the last weekday of the month, six times; without BYSETPOS it would fall
        // on every weekday. The line is 59 characters long, under the 75 octets at which iCalendar
        // folds lines, so it can be searched for as one string.
        EXPECT_NE(rig.calendar->savedEvents.at(0).find("RRULE:FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1;COUNT=6\r\n"),
                  std::string::npos);
    }
}

// The service not reached when the card first asked is asked again at Add: once it runs, the
// event goes there; still down, a calendar program gets the invitation's own event, under its UID
// and with its organizer, so that later updates and cancellations match it.
TEST(CalendarBridge, AddAsksTheServiceAgainBeforeHandingTheInvitationsOwnEventOver) {
    struct Case {
        const char* name;
        bool upWhenAskedAgain;
        bool saved;
    };
    for (const Case& c : std::vector<Case>{{"the service started since", true, true}, {"still no service", false, false}}) {
        SCOPED_TRACE(c.name);
        BridgeRig rig;
        rig.calendar->up = false;
        rig.calendar->upWhenAskedAgain = c.upWhenAskedAgain;
        const auto outcome = rig.add(meeting());
        EXPECT_EQ(rig.calendar->askedAgain, 1);
        EXPECT_FALSE(outcome.error);
        EXPECT_EQ(rig.calendar->savedEvents.size(), c.saved ? 1u : 0u);
        EXPECT_EQ(outcome.handOff.has_value(), !c.saved);
        if (!outcome.handOff) continue;
        // The line break in front ties the match to the start of a line, so a longer property name
        // ending in UID can't satisfy it.
        EXPECT_NE(outcome.handOff->find("\r\nUID:uid-1@example.test\r\n"), std::string::npos) << *outcome.handOff;
        EXPECT_NE(outcome.handOff->find("\r\nORGANIZER;CN=Bea:mailto:bea@example.test\r\nEND:VEVENT\r\n"),
                  std::string::npos)
            << *outcome.handOff;
    }
}

TEST(CalendarBridge, OnlyTheStoredOrganizersCancellationRemovesWhatTheAppAdded) {
    struct Case {
        const char* name;
        bool addedByApp;
        std::string sender;
        std::string cancelOrganizer;
        bool cancelled;
        bool removes;
    };
    // Removal takes four things together: the method is cancel, the sender is the recorded
    // organizer, the cancellation names that same organizer, and the app added the event.
    // Addresses compare without regard to case, as the first case shows; each later case breaks
    // one of the four.
    const std::vector<Case> cases{
        {"organizer's own cancellation", true, "Bea@Example.test", "bea@example.TEST", true, true},
        {"another sender", true, "arne@example.test", "bea@example.test", true, false},
        {"another organizer named", true, "bea@example.test", "arne@example.test", true, false},
        {"not a cancellation", true, "bea@example.test", "bea@example.test", false, false},
        {"event the app didn't add", false, "bea@example.test", "bea@example.test", true, false},
    };
    for (const auto& c : cases) {
        BridgeRig rig;
        if (c.addedByApp)
            ASSERT_FALSE(rig.add(meeting()).error);
        else
            rig.calendar->stored = {eventAt("theirs", "Budget review", testing::at("2026-03-02T10:00:00Z"))};
        auto cancel = cancellation(c.cancelOrganizer);
        if (!c.cancelled) cancel.method = CalendarInvite::Method::request;
        // canRemove and remove are checked on the same input because they have to agree: what the
        // first refuses, the second must leave alone.
        EXPECT_EQ(rig.bridge->canRemove(cancel, c.sender), c.removes) << c.name;
        bool answered = false;
        // A refused removal still calls back, and without an error, so a caller waiting for the
        // answer isn't left hanging.
        rig.bridge->remove(cancel, c.sender, [&](std::optional<std::string> error) {
            answered = true;
            EXPECT_FALSE(error) << c.name;
        });
        EXPECT_TRUE(answered) << c.name;
        EXPECT_EQ(rig.calendar->removals.size(), c.removes ? 1u : 0u) << c.name;
        EXPECT_EQ(rig.calendar->stored.empty(), c.removes) << c.name;
        // The record goes together with the event. After a refusal it stays, so the organizer's
        // real cancellation can still match later; for an event the app didn't add there was none
        // to begin with.
        EXPECT_EQ(BoundedDefaults::entries(rig.defaults, CalendarBridge::eventsKey).empty(), !c.addedByApp || c.removes)
            << c.name;
    }
}

TEST(CalendarBridge, OneCancelledOccurrenceLeavesTheSeries) {
    BridgeRig rig;
    auto invite = meeting();
    invite.rrule = "FREQ=WEEKLY;COUNT=4";
    ASSERT_FALSE(rig.add(invite).error);
    auto cancel = cancellation();
    // The second of the four weekly meetings, seven days after the start on 2 March.
    cancel.recurrenceID = testing::at("2026-03-09T10:00:00Z");
    rig.bridge->remove(cancel, "bea@example.test", [](std::optional<std::string>) {});
    ASSERT_EQ(rig.calendar->removals.size(), 1u);
    EXPECT_EQ(rig.calendar->removals[0].second, cancel.recurrenceID);
    // The series is still the app's, and the organizer's cancellation of it takes it all.
    EXPECT_TRUE(rig.bridge->canRemove(cancellation(), "bea@example.test"));
    rig.bridge->remove(cancellation(), "bea@example.test", [](std::optional<std::string>) {});
    ASSERT_EQ(rig.calendar->removals.size(), 2u);
    // Without a recurrence id no occurrence is passed on, which asks the calendar for the whole
    // series.
    EXPECT_FALSE(rig.calendar->removals[1].second);
    EXPECT_FALSE(rig.bridge->existingEvent(invite));
}

TEST(CalendarBridge, ADayListsAllDayEventsFirstThenTheEarliestEight) {
    BridgeRig rig;
    const Date day = testing::at("2026-03-02T00:00:00Z");
    // Stored from 20:00 down to 9:00, so the expected order can come only from the bridge's own
    // sorting.
    for (int hour = 20; hour >= 9; --hour)
        rig.calendar->stored.push_back(eventAt("t" + std::to_string(hour), "Timed", day + hours(hour)));
    rig.calendar->stored.push_back({"a", "Holiday", day, day + hours(24), true, "", false});
    // Runs from 21:00 to 22:00 the evening before, so it falls outside the day and must not take a
    // place in the list.
    rig.calendar->stored.push_back(eventAt("yesterday", "Late", day - hours(3)));
    // Asked for at noon, the day is still counted from its midnight: the all-day event and the
    // 9:00 one are both in the list.
    const auto events = rig.bridge->events(day + hours(12));
    ASSERT_EQ(events.size(), CalendarBridge::dayLimit);
    EXPECT_EQ(events[0].id, "a");
    // The all-day event takes index 0, so index 1 is "t9", index 2 is "t10" and so on; the latest
    // hours are the ones cut off.
    for (std::size_t i = 1; i < events.size(); ++i) EXPECT_EQ(events[i].id, "t" + std::to_string(8 + i)) << i;

    // Cached until the calendar changes.
    rig.calendar->stored.clear();
    // The calendar is empty by now, so a full list can come only from the cache. It is found with
    // midnight although it was filled with noon, as both fall on the same day.
    EXPECT_EQ(rig.bridge->events(day).size(), CalendarBridge::dayLimit);
    rig.calendar->changed();
    EXPECT_TRUE(rig.bridge->events(day).empty());
    rig.calendar->up = false;
    EXPECT_TRUE(rig.bridge->events(day).empty());
}

}  // namespace
}  // namespace corvane
