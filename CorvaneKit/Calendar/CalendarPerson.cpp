/*
 * Builds a person from one parsed calendar property, converts the status to and from its text, and
 * hashes the result. fromProperty cleans the address first, because both the rejection test and
 * the comparison with the name depend on it, and then reads the optional parameters. One table
 * serves both directions of the status conversion.
 */
#include "Calendar/CalendarPerson.h"

#include <array>
#include <utility>

#include "Calendar/ICalProperty.h"
#include "Calendar/ICalendar.h"
#include "Support/HashCombine.h"
#include "Support/Text.h"

namespace corvane {

namespace {

// A Status without a row here gives empty text from rawValue and can never come out of statusFrom.
constexpr std::array<std::pair<CalendarPerson::Status, std::string_view>, 5> statusNames{{
    {CalendarPerson::Status::needsAction, "NEEDS-ACTION"},
    {CalendarPerson::Status::accepted, "ACCEPTED"},
    {CalendarPerson::Status::declined, "DECLINED"},
    {CalendarPerson::Status::tentative, "TENTATIVE"},
    {CalendarPerson::Status::delegated, "DELEGATED"},
}};

}  // namespace

std::optional<CalendarPerson> CalendarPerson::fromProperty(const ICalProperty& property) {
    std::string_view value = text::trimWhitespace(property.value);
    if (value.size() >= 7 && text::equalsIgnoringAsciiCase(value.substr(0, 7), "mailto:")) value.remove_prefix(7);

    CalendarPerson person;
    person.email = text::percentDecodedOrAsWritten(value);
    const std::string* commonName = property.param("CN");
    if (person.email.find('@') == std::string::npos && !commonName) return std::nullopt;

    if (commonName) {
        // unescapeText returns a temporary, so the trimmed result is copied into a string before
        // that expression ends.
        const std::string name(text::trimWhitespace(ICalendar::unescapeText(*commonName)));
        // Folding both sides means a CN that repeats the address in other letter case is not
        // stored as a name.
        if (!name.empty() && text::caseFolded(name) != text::caseFolded(person.email)) person.name = name;
    }
    // statusFrom is case-sensitive, hence the upper-casing: "accepted" is recognised, while an
    // unknown word leaves status empty.
    if (const std::string* status = property.param("PARTSTAT")) person.status = statusFrom(text::uppercased(*status));
    if (const std::string* role = property.param("ROLE")) person.role = *role;
    if (const std::string* rsvp = property.param("RSVP")) person.rsvp = text::uppercased(*rsvp) == "TRUE";
    return person;
}

std::string CalendarPerson::displayName() const { return name && !name->empty() ? *name : email; }

std::string_view CalendarPerson::rawValue(Status status) {
    for (const auto& [candidate, raw] : statusNames)
        if (candidate == status) return raw;
    return {};
}

std::optional<CalendarPerson::Status> CalendarPerson::statusFrom(std::string_view raw) {
    for (const auto& [status, candidate] : statusNames)
        if (candidate == raw) return status;
    return std::nullopt;
}

}  // namespace corvane

// Covers the same five fields as operator==, so equal persons hash alike.
std::size_t std::hash<corvane::CalendarPerson>::operator()(const corvane::CalendarPerson& person) const noexcept {
    std::size_t seed = std::hash<std::optional<std::string>>{}(person.name);
    corvane::hashCombine(seed, std::hash<std::string>{}(person.email));
    corvane::hashCombine(seed, std::hash<std::optional<corvane::CalendarPerson::Status>>{}(person.status));
    corvane::hashCombine(seed, std::hash<std::optional<std::string>>{}(person.role));
    corvane::hashCombine(seed, std::hash<bool>{}(person.rsvp));
    return seed;
}
