/*
 * Splits one unfolded content line into name, parameters and raw value, and writes it back.
 * fromLine scans left to right and accepts the line only on reaching a colon outside quotes.
 * Parameter keys are stored upper-cased, so param must be asked in upper case.
 */
#include "Calendar/ICalProperty.h"

#include "Calendar/ICalendar.h"
#include "Support/HashCombine.h"
#include "Support/Text.h"

namespace corvane {

std::optional<ICalProperty> ICalProperty::fromLine(std::string_view line) {
    const std::size_t nameEnd = line.find_first_of(";:");
    if (nameEnd == std::string_view::npos || nameEnd == 0) return std::nullopt;

    ICalProperty property;
    std::size_t pos = nameEnd;
    // At the start of each turn pos stands on the ";" or ":" that ended the previous part, or at
    // the end of the line.
    while (pos < line.size()) {
        if (line[pos] == ':') {
            property.name = text::uppercased(line.substr(0, nameEnd));
            property.value = std::string(line.substr(pos + 1));
            return property;
        }
        // A parameter: its name runs to "=", ";" or ":".
        const std::size_t keyStart = pos + 1;
        std::size_t keyEnd = line.find_first_of("=;:", keyStart);
        if (keyEnd == std::string_view::npos) keyEnd = line.size();
        std::string value;
        pos = keyEnd;
        if (keyEnd < line.size() && line[keyEnd] == '=') {
            // Delimiters inside quotes belong to the value: CN="A;B:C" gives A;B:C. An unclosed
            // quote runs to the end of the line, so no colon is found and the line is refused.
            bool quoted = false;
            for (pos = keyEnd + 1; pos < line.size(); ++pos) {
                const char c = line[pos];
                if (c == '"') {
                    quoted = !quoted;
                } else if (!quoted && (c == ';' || c == ':')) {
                    break;
                } else {
                    value += c;
                }
            }
        }
        // A parameter with an empty key is dropped, and a repeated key keeps its last value.
        if (keyEnd > keyStart) property.params[text::uppercased(line.substr(keyStart, keyEnd - keyStart))] = std::move(value);
    }
    // The line ended inside or right after a parameter: there is no value.
    return std::nullopt;
}

const std::string* ICalProperty::param(std::string_view key) const {
    const auto found = params.find(key);
    return found == params.end() ? nullptr : &found->second;
}

// A parameter read without "=" comes back as "KEY=", and the result is not folded.
std::string ICalProperty::contentLine() const {
    std::string line = name;
    for (const auto& [key, parameter] : params) {
        line += ';';
        line += key;
        line += '=';
        line += ICalendar::quoteParameter(parameter);
    }
    line += ':';
    line += value;
    return line;
}

}  // namespace corvane

// The map's key order makes the hash independent of the order in which the parameters were
// written.
std::size_t std::hash<corvane::ICalProperty>::operator()(const corvane::ICalProperty& property) const noexcept {
    std::size_t seed = std::hash<std::string>{}(property.name);
    for (const auto& [key, value] : property.params) {
        corvane::hashCombine(seed, std::hash<std::string>{}(key));
        corvane::hashCombine(seed, std::hash<std::string>{}(value));
    }
    corvane::hashCombine(seed, std::hash<std::string>{}(property.value));
    return seed;
}

