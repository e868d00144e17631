/*
 * Gathers an event's fields across calls to feed and hands the event over when a blank line or
 * finish calls dispatch. Each dispatch clears the gathered name and data lines, so one parser
 * reads event after event. Fields other than event and data are dropped.
 */
#include "AI/SSEParser.h"

#include <functional>

#include "Support/HashCombine.h"

namespace corvane {

std::optional<SSEEvent> SSEParser::feed(std::string_view line) {
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.empty()) return dispatch();
    if (line.front() == ':') return std::nullopt;  // a comment (keep-alives)

    const std::size_t colon = line.find(':');
    // Without a colon the whole line is the field name, so a bare "data" adds an empty data line.
    const std::string_view field = line.substr(0, colon);
    std::string_view value = colon == std::string_view::npos ? std::string_view() : line.substr(colon + 1);
    if (value.starts_with(' ')) value.remove_prefix(1);
    if (field == "event") {
        event = std::string(value);
    } else if (field == "data") {
        dataLines.emplace_back(value);
    }
    return std::nullopt;
}

std::optional<SSEEvent> SSEParser::finish() { return dispatch(); }

std::optional<SSEEvent> SSEParser::dispatch() {
    std::optional<SSEEvent> out;
    if (!dataLines.empty()) {
        std::string data;
        for (std::size_t k = 0; k < dataLines.size(); ++k) {
            if (k > 0) data += '\n';
            data += dataLines[k];
        }
        out = SSEEvent{std::move(event), std::move(data)};
    }
    // A moved-from optional still holds a value, so the reset is needed even after the move.
    event.reset();
    dataLines.clear();
    return out;
}

}  // namespace corvane

std::size_t std::hash<corvane::SSEEvent>::operator()(const corvane::SSEEvent& value) const noexcept {
    std::size_t seed = std::hash<bool>{}(value.event.has_value());
    if (value.event) corvane::hashCombine(seed, std::hash<std::string>{}(*value.event));
    corvane::hashCombine(seed, std::hash<std::string>{}(value.data));
    return seed;
}
