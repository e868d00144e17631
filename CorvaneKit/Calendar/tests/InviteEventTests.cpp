/*
 * Checks the two ways an invitation becomes a VEVENT: make writes it under a UID the caller gives,
 * handedOver under the invitation's own UID and with its organizer if it has one. The tests start
 * from one shared invitation, change fields where a case needs it, and look for whole lines in the
 * text. The all-day test swaps ICU's default zone, which the whole process shares, and puts it
 * back, so it mustn't run alongside code that reads that zone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <unicode/timezone.h>

#include "Calendar/ICalProperty.h"
#include "Calendar/InviteEvent.h"
#include "CalendarTestSupport.h"

namespace corvane {
namespace {

CalendarInvite savedInvite() {
    CalendarInvite invite;
    invite.uid = "their-uid@example.test";
    // The semicolon has to come out as \; in the event, so the title also covers text escaping.
    invite.summary = "Quarterly; review";
    // 22 March 2027 10:00 in New York, on summer time already.
    invite.start = testing::at("2027-03-22T14:00:00Z");
    invite.end = testing::at("2027-03-22T15:00:00Z");
    invite.timeZone = "America/New_York";
    return invite;
}

// Asks for the CR LF as well, so a longer value that merely begins the same doesn't count. The
// start isn't anchored, and a line folded in two isn't found.
bool holds(const std::string& text, const std::string& line) { return text.find(line + "\r\n") != std::string::npos; }

TEST(InviteEvent, TimesTitleAndLinkAsTheCalendarSavesThem) {
    struct Case {
        const char* name;
        void (*change)(CalendarInvite&);
        std::vector<std::string> lines;
    };
    // A named zone is written as TZID with its local clock. GMT+05:30 is an offset without a zone
    // name to refer to, so those times go out in UTC and the moment stays the same: 14:00Z is
    // written as 140000Z.
    const std::vector<Case> cases{
        {"a named zone keeps its own clock", [](CalendarInvite&) {},
         {"UID:new-uid", "SUMMARY:Quarterly\\; review", "DTSTART;TZID=America/New_York:20270322T100000",
          "DTEND;TZID=America/New_York:20270322T110000"}},
        {"a zone the invitation defined itself goes by the instant",
         [](CalendarInvite& i) { i.timeZone = "GMT+05:30"; }, {"DTSTART:20270322T140000Z", "DTEND:20270322T150000Z"}},
        {"no title", [](CalendarInvite& i) { i.summary.clear(); }, {"SUMMARY:Invitation"}},
        {"a video link is the event's link",
         [](CalendarInvite& i) {
             // Both fields are set so that the row shows which one wins: the link in the location
             // takes the URL line ahead of the invitation's own.
             i.location = "https://meet.example.test/abc";
             i.url = "https://example.test/event";
         },
         {"LOCATION:https://meet.example.test/abc", "URL:https://meet.example.test/abc"}},
        {"else its own link", [](CalendarInvite& i) { i.url = "https://example.test/event"; }, {"URL:https://example.test/event"}},
    };
    for (const auto& c : cases) {
        auto invite = savedInvite();
        c.change(invite);
        const auto made = InviteEvent::make(invite, "new-uid", testing::at("2026-12-01T09:00:00Z"));
        for (const auto& line : c.lines) EXPECT_TRUE(holds(made.vevent, line)) << c.name << ": " << line << "\n" << made.vevent;
        EXPECT_TRUE(made.vevent.starts_with("BEGIN:VEVENT\r\n")) << c.name;
        EXPECT_EQ(made.vevent.find("ORGANIZER"), std::string::npos) << c.name;
    }
}

// What a calendar program imports carries the invitation's own UID and its organizer, as written
// where the invitation had the line, else as read.
TEST(InviteEvent, TheHandedOverEventKeepsTheInvitationsUIDAndOrganizer) {
    struct Case {
        const char* name;
        void (*change)(CalendarInvite&);
        // Null means that no ORGANIZER line may appear.
        const char* organizerLine;
    };
    // The stored property is preferred because the parsed person has no field for SENT-BY, and
    // rebuilding the line would lose it. The first row sets both, and its line is 75 octets long,
    // the most that foldLine leaves whole.
    const std::vector<Case> cases{
        {"the invitation's own line, SENT-BY and all",
         [](CalendarInvite& i) {
             i.organizer = CalendarPerson{.name = "Lead", .email = "lead@example.test", .status = {}, .role = {}, .rsvp = false};
             i.event.properties.push_back(*ICalProperty::fromLine("ORGANIZER;CN=Lead;SENT-BY=\"mailto:pa@example.test\":mailto:lead@example.test"));
         },
         "ORGANIZER;CN=Lead;SENT-BY=\"mailto:pa@example.test\":mailto:lead@example.test"},
        {"the organizer as read",
         [](CalendarInvite& i) {
             i.organizer = CalendarPerson{.name = "Bea", .email = "bea@example.test", .status = {}, .role = {}, .rsvp = false};
         },
         "ORGANIZER;CN=Bea:mailto:bea@example.test"},
        {"no organizer", [](CalendarInvite&) {}, nullptr},
    };
    for (const auto& c : cases) {
        auto invite = savedInvite();
        c.change(invite);
        const auto handed = InviteEvent::handedOver(invite, testing::at("2026-12-01T09:00:00Z"));
        EXPECT_TRUE(holds(handed.vevent, "UID:their-uid@example.test")) << c.name << "\n" << handed.vevent;
        EXPECT_TRUE(handed.vevent.ends_with("END:VEVENT\r\n")) << c.name;
        if (c.organizerLine)
            EXPECT_TRUE(holds(handed.vevent, c.organizerLine)) << c.name << "\n" << handed.vevent;
        else
            EXPECT_EQ(handed.vevent.find("ORGANIZER"), std::string::npos) << c.name;
    }
}

TEST(InviteEvent, AnAllDayEventIsSavedByItsDatesWithoutAZone) {
    // The person's zone, as ICU reads it, for this test only.
    const std::unique_ptr<icu::TimeZone> before(icu::TimeZone::createDefault());
    icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone("Pacific/Honolulu"));
    auto invite = savedInvite();
    invite.isAllDay = true;
    invite.start = testing::at("2027-03-22T10:00:00Z");  // midnight in Honolulu
    // The end is exclusive: midnight on the 24th means that the event covers the 22nd and the
    // 23rd.
    invite.end = testing::at("2027-03-24T10:00:00Z");
    const auto made = InviteEvent::make(invite, "new-uid", testing::at("2026-12-01T09:00:00Z"));
    EXPECT_TRUE(holds(made.vevent, "DTSTART;VALUE=DATE:20270322")) << made.vevent;
    EXPECT_TRUE(holds(made.vevent, "DTEND;VALUE=DATE:20270324")) << made.vevent;
    // The invitation still names America/New_York; an all-day event must ignore it, as a date has
    // no zone.
    EXPECT_EQ(made.vevent.find("TZID"), std::string::npos);
    // setDefault copies its argument, so the saved zone is still owned and freed here.
    icu::TimeZone::setDefault(*before);
}

TEST(InviteEvent, RepeatsAsWrittenOrOnceAndSaysSo) {
    struct Case {
        const char* rrule;
        bool kept;
    };
    // A kept rule must come out exactly as written. The minutely rule and the one with a count of
    // 0 are left out whole, and the event is then saved as a single one.
    for (const auto& c : std::vector<Case>{{"FREQ=MONTHLY;BYMONTHDAY=-1;BYMONTH=1,7;COUNT=4", true},
                                           {"FREQ=YEARLY;BYDAY=SU;BYSETPOS=2", true},
                                           {"FREQ=MINUTELY;INTERVAL=15", false},
                                           {"FREQ=DAILY;COUNT=0", false}}) {
        auto invite = savedInvite();
        invite.rrule = c.rrule;
        const auto made = InviteEvent::make(invite, "new-uid", testing::at("2026-12-01T09:00:00Z"));
        // True even for a dropped rule: it tells that the invitation repeats, while repeatDropped
        // tells that the saved event doesn't.
        EXPECT_TRUE(made.repeats);
        EXPECT_EQ(made.repeatDropped, !c.kept) << c.rrule;
        EXPECT_EQ(holds(made.vevent, std::string("RRULE:") + c.rrule), c.kept) << c.rrule;
        // Catches a rule that was altered instead of dropped, which the search for the exact line
        // would miss.
        EXPECT_EQ(made.vevent.find("RRULE") != std::string::npos, c.kept) << c.rrule;
    }
    EXPECT_TRUE(InviteEvent::make(savedInvite(), "u", Date()).calendarFile().starts_with("BEGIN:VCALENDAR\r\nVERSION:2.0\r\n"));
}

}  // namespace
}  // namespace corvane
