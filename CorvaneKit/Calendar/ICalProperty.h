#pragma once
// One iCalendar content line: name, parameters and the raw value, as RFC 5545 writes them. The
// reader keeps the value exactly as written; interpreting it is left to whoever reads the
// property (dates, durations, people, text).
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

struct ICalProperty {
    // Upper-cased by the reader ("DTSTART").
    std::string name;
    // Keys upper-cased; values as written, double quotes removed; a parameter written without
    // "=" has the empty value. Kept in ascending key order, which is how they are written back.
    std::map<std::string, std::string, std::less<>> params;
    // Everything after the colon that ends the name and parameters, untouched.
    std::string value;

    // One unfolded content line; nullopt when the line has no name, no value or an unbalanced
    // quote.
    static std::optional<ICalProperty> fromLine(std::string_view line);

    // The property as one unfolded content line: name, ";KEY=value" for each parameter (values
    // made safe with ICalendar::quoteParameter), ":" and the raw value.
    std::string contentLine() const;

    // The parameter's value, or nullptr.
    const std::string* param(std::string_view key) const;

    friend bool operator==(const ICalProperty&, const ICalProperty&) = default;
};

}  // namespace corvane

template <>
struct std::hash<corvane::ICalProperty> {
    std::size_t operator()(const corvane::ICalProperty& property) const noexcept;
};
