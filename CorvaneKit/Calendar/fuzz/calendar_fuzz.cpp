// Fuzz target for the iCalendar reader and what is built on it: the tree parser, the value
// readers on every property it finds, the invitation builder and the reply writer. Every reader
// must accept any bytes without crashing, hanging or blowing up, and the tree must keep its
// shape rules. Built with AFL++ by ./run-afl; the seed corpus in corpus/ replays as a test.
#include "Calendar/CalendarInvite.h"
#include "Calendar/ICalComponent.h"
#include "Calendar/ICalendar.h"
#include "Calendar/ICalendarDates.h"
#include "Calendar/IMIPMessage.h"
#include "Calendar/RecurrenceDescription.h"
#include "Calendar/VTimeZone.h"
#include "MIME/MailAddress.h"
#include "Support/Text.h"

#include <unicode/gregocal.h>
#include <unicode/timezone.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace {

using namespace corvane;

const icu::Calendar& userCalendar() {
    static const std::unique_ptr<icu::Calendar> calendar = [] {
        UErrorCode status = U_ZERO_ERROR;
        return std::unique_ptr<icu::Calendar>(
            new icu::GregorianCalendar(icu::TimeZone::createTimeZone("America/New_York"), status));
    }();
    return *calendar;
}

bool isUpper(std::string_view name) { return text::uppercased(name) == name; }

// Names upper-case, no empty property name, no deeper than the reader allows.
void checkShape(const ICalComponent& component, std::size_t depth, const ICalendar::ZoneDefinitions& zones) {
    if (depth > ICalendar::maximumDepth || !isUpper(component.name)) __builtin_trap();
    for (const ICalProperty& property : component.properties) {
        if (property.name.empty() || !isUpper(property.name)) __builtin_trap();
        for (const auto& [key, value] : property.params)
            if (!isUpper(key)) __builtin_trap();
        // Every value reader on every value.
        (void)ICalendar::unescapeText(property.value);
        (void)ICalendar::ruleParts(property.value);
        (void)ICalendar::recurrenceDescription(property.value, userCalendar());
        (void)ICalendar::duration(property.value);
        (void)ICalendar::utcOffset(property.value);
        (void)ICalendar::untilDate(property.value, userCalendar());
        (void)ICalendar::resolve(property, zones, userCalendar());
        (void)CalendarPerson::fromProperty(property);
        (void)ICalendar::foldLine(property.contentLine());
    }
    if (component.name == "VTIMEZONE") (void)VTimeZone(component).offset({2025, 3, 30, 2, 30, 0});
    for (const ICalComponent& child : component.components) checkShape(child, depth + 1, zones);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    const auto root = ICalendar::parse(input);
    if (root) {
        ICalendar::ZoneDefinitions zones;
        for (const ICalComponent* definition : root->componentsNamed("VTIMEZONE"))
            if (const ICalProperty* tzid = definition->property("TZID")) zones.try_emplace(tzid->value, *definition);
        checkShape(*root, 1, zones);
    }

    const auto invite = ICalendar::inviteFrom(input, userCalendar());
    if (invite) {
        (void)invite->locationURL();
        (void)invite->effectiveEnd();
        (void)invite->attendee({"me@example.com"});
        if (!root) __builtin_trap();  // an invitation needs a tree

        // The reply reads back as a reply to the same event at the same time.
        const MailAddress me{"Me, \"Myself\"", "me@example.com"};
        const std::string calendar =
            IMIPMessage::replyCalendar(*invite, me, CalendarInvite::Response::maybe, Date{}, "UTC");
        const auto back = ICalendar::inviteFrom(calendar, userCalendar());
        if (!back || back->method != CalendarInvite::Method::reply || back->uid != invite->uid) __builtin_trap();
        if (!invite->isAllDay && back->start != invite->start) __builtin_trap();
        if (invite->organizer)
            (void)IMIPMessage::reply(me, {invite->organizer->name, invite->organizer->email}, *invite,
                                     CalendarInvite::Response::accept, "<x@example.com>", Date{}, "UTC");
    }
    return 0;
}
