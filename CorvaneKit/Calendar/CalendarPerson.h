#pragma once
// The organizer or an attendee of an invitation, read from an ORGANIZER or ATTENDEE property.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

struct ICalProperty;

struct CalendarPerson {
    // PARTSTAT values.
    enum class Status { needsAction, accepted, declined, tentative, delegated };

    // The CN parameter, unescaped and trimmed; absent when empty or equal to the address.
    std::optional<std::string> name;
    // The address without "mailto:", percent escapes decoded, letter case as written.
    std::string email;
    std::optional<Status> status;
    // The ROLE parameter as written.
    std::optional<std::string> role;
    // The organizer asked this person to answer.
    bool rsvp = false;

    // nullopt when the value holds no "@" and the property has no CN.
    static std::optional<CalendarPerson> fromProperty(const ICalProperty& property);

    // The name when present and not empty, else the address.
    std::string displayName() const;

    // "NEEDS-ACTION", "ACCEPTED", "DECLINED", "TENTATIVE", "DELEGATED".
    static std::string_view rawValue(Status status);
    // Exact, case-sensitive; nullopt for any other text.
    static std::optional<Status> statusFrom(std::string_view raw);

    friend bool operator==(const CalendarPerson&, const CalendarPerson&) = default;
};

}  // namespace corvane

template <>
struct std::hash<corvane::CalendarPerson> {
    std::size_t operator()(const corvane::CalendarPerson& person) const noexcept;
};
