#pragma once
// Server-sent events read line by line: the caller owns one parser per response stream and feeds
// it each line without its line feed.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

struct SSEEvent {
    std::optional<std::string> event;  // the last "event" field, if any
    std::string data;                  // the data lines joined with "\n"

    friend bool operator==(const SSEEvent&, const SSEEvent&) = default;
};

struct SSEParser {
    std::optional<std::string> event;
    std::vector<std::string> dataLines;

    // A blank line dispatches the event gathered so far (nothing without data lines, and the
    // event name is forgotten either way); every other line gives nothing.
    std::optional<SSEEvent> feed(std::string_view line);
    // At the end of the input: the event still gathered, if it has data.
    std::optional<SSEEvent> finish();

private:
    std::optional<SSEEvent> dispatch();
};

}  // namespace corvane

template <>
struct std::hash<corvane::SSEEvent> {
    std::size_t operator()(const corvane::SSEEvent& value) const noexcept;
};
