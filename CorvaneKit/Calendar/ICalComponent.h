#pragma once
// One iCalendar component (VCALENDAR, VEVENT, VTIMEZONE, ...): its content lines in text order and
// its child components.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Calendar/ICalProperty.h"

namespace corvane {

struct ICalComponent {
    // The BEGIN value that opened it, upper-cased ("VEVENT").
    std::string name;
    std::vector<ICalProperty> properties;
    std::vector<ICalComponent> components;

    ICalComponent() = default;
    explicit ICalComponent(std::string name) : name(std::move(name)) {}

    // The first property with exactly this name (callers pass upper case), or nullptr.
    const ICalProperty* property(std::string_view name) const;
    // Every property with exactly this name, in order.
    std::vector<const ICalProperty*> propertiesNamed(std::string_view name) const;
    // The direct children with exactly this name, in order; grandchildren are not searched.
    std::vector<const ICalComponent*> componentsNamed(std::string_view name) const;

    friend bool operator==(const ICalComponent&, const ICalComponent&) = default;
};

}  // namespace corvane

template <>
struct std::hash<corvane::ICalComponent> {
    std::size_t operator()(const corvane::ICalComponent& component) const noexcept;
};
