// Invitations as calendar servers and clients write them, read by our parser and by libical (an
// outside reference linked only into this test binary): both must find the same event, people,
// rule and instants.
#include <gtest/gtest.h>
#include <libical/ical.h>
#include <unicode/timezone.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Calendar/CalendarInvite.h"
#include "Calendar/ICalendar.h"
#include "Calendar/ICalendarDates.h"
#include "Calendar/VTimeZone.h"
#include "CalendarTestSupport.h"
#include "Support/Text.h"

namespace corvane {
namespace {

// The zone floating times and all-day dates are read in, on both sides.
constexpr const char* userZone = "America/Los_Angeles";

// Owns the tree libical builds from the text and frees it once; copying is deleted because two
// owners would free the same tree. root stays null when libical can't read the text, so it must be
// checked before event() is called.
struct Reference {
    // libical can be set to abort the process on an error, which would take the whole test binary
    // down, so that is switched off before parsing. The setting holds for the process, not only
    // for this object.
    explicit Reference(const std::string& text) {
        icalerror_set_errors_are_fatal(0);
        root = icalparser_parse_string(text.c_str());
    }
    ~Reference() {
        if (root) icalcomponent_free(root);
    }
    Reference(const Reference&) = delete;
    Reference& operator=(const Reference&) = delete;

    // The master event: the first VEVENT without RECURRENCE-ID, else the first.
    icalcomponent* event() const {
        icalcomponent* first = nullptr;
        // libical keeps the position of this walk inside root itself, so a second walk over the
        // same tree's components, started within this loop, would disturb it.
        for (icalcomponent* e = icalcomponent_get_first_component(root, ICAL_VEVENT_COMPONENT); e;
             e = icalcomponent_get_next_component(root, ICAL_VEVENT_COMPONENT)) {
            if (!first) first = e;
            if (!icalcomponent_get_first_property(e, ICAL_RECURRENCEID_PROPERTY)) return e;
        }
        return first;
    }

    // A libical time as an instant: UTC, its own zone, or the user's zone when floating.
    static Date instant(icaltimetype time) {
        const icaltimezone* zone = icaltime_is_utc(time) ? icaltimezone_get_utc_timezone() : time.zone;
        // A date goes by the user's zone even if libical attached another, because an all-day
        // event starts at the user's own midnight.
        if (!zone || time.is_date) zone = icaltimezone_get_builtin_timezone(userZone);
        return Date(std::chrono::seconds(icaltime_as_timet_with_zone(time, zone)));
    }

    icalcomponent* root = nullptr;
};

// libical returns null for a property or parameter that isn't there. That becomes an empty string
// here, to match the value_or("") on our side.
std::string trimmed(const char* text) { return text ? std::string(text::trimWhitespaceAndNewlines(text)) : std::string(); }

// Brings an address from libical into the form our parser gives: no mailto: in front, whatever its
// case, and percent escapes decoded where they can be.
std::string withoutMailto(const char* value) {
    std::string_view address = value ? value : "";
    if (address.size() >= 7 && text::equalsIgnoringAsciiCase(address.substr(0, 7), "mailto:")) address.remove_prefix(7);
    return text::percentDecodedOrAsWritten(address);
}

// Each parameter is the name of a fixture file, so every invitation shows up as a test of its own.
class InviteFixtures : public ::testing::TestWithParam<const char*> {};

TEST_P(InviteFixtures, AgreeWithLibical) {
    const std::string text = testing::fixture(GetParam());
    const auto calendar = testing::calendarIn(userZone);
    const auto ours = ICalendar::inviteFrom(text, *calendar);
    const Reference reference(text);
    // These checks end the test on failure, because everything below reads through both results.
    ASSERT_TRUE(ours);
    ASSERT_NE(reference.root, nullptr);
    icalcomponent* event = reference.event();
    ASSERT_NE(event, nullptr);

    EXPECT_EQ(CalendarInvite::rawValue(ours->method), icalproperty_method_to_string(icalcomponent_get_method(reference.root)));
    EXPECT_EQ(ours->uid, icalcomponent_get_uid(event));
    EXPECT_EQ(ours->sequence, icalcomponent_get_sequence(event));
    EXPECT_EQ(ours->summary, trimmed(icalcomponent_get_summary(event)));
    EXPECT_EQ(ours->location.value_or(""), trimmed(icalcomponent_get_location(event)));
    EXPECT_EQ(ours->description.value_or(""), trimmed(icalcomponent_get_description(event)));
    // Compared only if the invitation has a STATUS line; without one nothing is asked of our side.
    if (icalproperty* status = icalcomponent_get_first_property(event, ICAL_STATUS_PROPERTY)) {
        EXPECT_EQ(ours->status, icalproperty_get_value_as_string(status));
    }

    const icaltimetype start = icalcomponent_get_dtstart(event);
    EXPECT_EQ(ours->isAllDay, start.is_date != 0);
    EXPECT_EQ(ours->start, Reference::instant(start));
    const icaltimetype end = icalcomponent_get_dtend(event);
    ASSERT_TRUE(ours->end);
    EXPECT_EQ(*ours->end, Reference::instant(end));

    if (icalproperty* organizer = icalcomponent_get_first_property(event, ICAL_ORGANIZER_PROPERTY)) {
        ASSERT_TRUE(ours->organizer);
        EXPECT_EQ(ours->organizer->email, withoutMailto(icalproperty_get_organizer(organizer)));
    }
    // Attendees are matched by position, so our list must keep the order of the file. The check
    // inside the loop stops if libical finds more people than we do, and the one after the loop
    // catches the opposite.
    std::size_t index = 0;
    for (icalproperty* attendee = icalcomponent_get_first_property(event, ICAL_ATTENDEE_PROPERTY); attendee;
         attendee = icalcomponent_get_next_property(event, ICAL_ATTENDEE_PROPERTY), ++index) {
        ASSERT_LT(index, ours->attendees.size());
        const CalendarPerson& person = ours->attendees[index];
        const std::string email = withoutMailto(icalproperty_get_attendee(attendee));
        EXPECT_EQ(person.email, email);
        const std::string name = trimmed(icalproperty_get_parameter_as_string(attendee, "CN"));
        // A CN that only repeats the address, apart from case, isn't a name: our side must leave
        // it empty, although libical still reports it.
        EXPECT_EQ(person.name.value_or(""), text::caseFolded(name) == text::caseFolded(email) ? "" : name);
        const char* partstat = icalproperty_get_parameter_as_string(attendee, "PARTSTAT");
        // An attendee without a PARTSTAT must have no status on our side; both then read as empty,
        // and no default is filled in.
        EXPECT_EQ(person.status ? std::string(CalendarPerson::rawValue(*person.status)) : "", partstat ? partstat : "");
    }
    EXPECT_EQ(index, ours->attendees.size());

    if (icalproperty* rule = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY)) {
        ASSERT_TRUE(ours->rrule);
        const icalrecurrencetype recurrence = icalproperty_get_rrule(rule);
        // Our side keeps the rule as text, so it is split here to compare with libical's parsed
        // fields.
        auto parts = ICalendar::ruleParts(*ours->rrule);
        EXPECT_EQ(parts["FREQ"], icalrecur_freq_to_string(recurrence.freq));
        // A missing INTERVAL counts as 1 and a missing COUNT as 0, the values libical reports when
        // the rule doesn't give them.
        EXPECT_EQ(text::parseInteger(parts.contains("INTERVAL") ? parts["INTERVAL"] : "1"), recurrence.interval);
        EXPECT_EQ(text::parseInteger(parts.contains("COUNT") ? parts["COUNT"] : "0"), recurrence.count);
        if (parts.contains("UNTIL")) {
            // UNTIL is compared as an instant, as it can be written as a date or as a time; a date
            // depends on the zone given to both sides.
            EXPECT_EQ(ICalendar::untilDate(parts["UNTIL"], *calendar), Reference::instant(recurrence.until));
        }
    } else {
        EXPECT_FALSE(ours->rrule);
    }
}

INSTANTIATE_TEST_SUITE_P(Calendar, InviteFixtures,
                         ::testing::Values("request-named-zone.ics", "request-windows-zone.ics", "request-own-zone.ics",
                                           "publish-all-day.ics", "utc-and-floating.ics", "cancel.ics"),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so hyphens go and the name ends at the dot:
                             // request-own-zone.ics becomes requestownzone.
                             std::string name;
                             for (char c : std::string(info.param)) {
                                 if (c == '.') break;
                                 if (c != '-') name += c;
                             }
                             return name;
                         });

// The invitation's own VTIMEZONE rules give the offsets libical computes from them and the ones
// the system zone of the same name has, at noon on every day of three years.
TEST(InviteFixturesZones, OwnRulesAgreeWithLibicalAndTheSystem) {
    // tzid is the name used inside the file, systemZone the ICU zone with the same rules. They
    // differ where the file uses a Windows name or one of its own, which ICU isn't asked to know.
    struct Case {
        const char* file;
        const char* tzid;
        const char* systemZone;
    };
    for (const Case& c : std::vector<Case>{{"request-named-zone.ics", "America/New_York", "America/New_York"},
                                           {"request-windows-zone.ics", "W. Europe Standard Time", "Europe/Berlin"},
                                           {"request-own-zone.ics", "Corporate Mumbai Office", "Asia/Kolkata"}}) {
        const std::string text = testing::fixture(c.file);
        const auto root = ICalendar::parse(text);
        ASSERT_TRUE(root) << c.file;
        const VTimeZone ours(*root->componentsNamed("VTIMEZONE").front());
        const Reference reference(text);
        // The zone belongs to reference's tree, so it isn't freed here and reference has to
        // outlive the loop.
        icaltimezone* theirs = icalcomponent_get_timezone(reference.root, c.tzid);
        ASSERT_NE(theirs, nullptr) << c.file;
        std::unique_ptr<icu::TimeZone> system(icu::TimeZone::createTimeZone(c.systemZone));

        // Counted, not checked day by day, so a wrong rule gives one failure per file and not up
        // to 1095.
        int mismatches = 0;
        for (int day = 0; day < 3 * 365; ++day) {
            const auto noonUTC = testing::at("2024-01-01T12:00:00Z") + std::chrono::days(day);
            const std::chrono::year_month_day date{std::chrono::floor<std::chrono::days>(noonUTC)};
            // local is noon on the zone's own clock, while noonUTC is an instant, so the two are
            // different moments. They still fall under the same offset: New York and Berlin change
            // their clocks before noon UTC on the day of a change, and Kolkata doesn't change at
            // all.
            const ICalendar::Parts local{static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
                                         static_cast<int>(static_cast<unsigned>(date.day())), 12, 0, 0};
            icaltimetype time = icaltime_null_time();
            time.year = local.y;
            time.month = local.mo;
            time.day = local.d;
            time.hour = 12;
            int isDaylight = 0;
            // Takes the wall-clock time, as our offset() does, and returns seconds east of UTC.
            // The daylight flag is an output the call wants, but it isn't compared.
            const int libical = icaltimezone_get_utc_offset(theirs, &time, &isDaylight);
            UErrorCode status = U_ZERO_ERROR;
            int32_t raw = 0, dst = 0;
            // The false says that the time is a UTC instant and not a local one. ICU counts in
            // milliseconds, hence the cast.
            system->getOffset(static_cast<UDate>(std::chrono::duration_cast<std::chrono::milliseconds>(noonUTC.time_since_epoch()).count()),
                              false, raw, dst, status);
            const int offset = ours.offset(local);
            // ICU gives the standard offset and the summer-time shift apart, both in milliseconds.
            // In a New York summer -18000000 + 3600000 is -14400000, which makes -14400 seconds,
            // or four hours behind UTC.
            if (offset != libical || offset != (raw + dst) / 1000) ++mismatches;
        }
        EXPECT_EQ(mismatches, 0) << c.file;
    }
}

}  // namespace
}  // namespace corvane
