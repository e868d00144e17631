#pragma once
// The person's calendar service as the calendar bridge sees it: a mirror of its events read on the
// main thread, and writes whose answers come back there. The desktop's calendar server is one;
// when none runs, the backend is simply not available.
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Support/Date.h"

namespace corvane {

struct CalendarEvent {
    std::string id;
    std::string title;
    Date start;
    Date end;
    bool isAllDay = false;
    // The colour of the event's calendar ("#RRGGBB"), empty when it has none.
    std::string color;
    bool repeats = false;
};

class CalendarBackend {
public:
    virtual ~CalendarBackend() = default;

    // The service answers: events can be read and written.
    virtual bool available() const = 0;
    // The events (occurrences of repeating ones included) that overlap [from, to), in the
    // service's order.
    virtual std::vector<CalendarEvent> events(Date from, Date to) const = 0;
    virtual std::optional<CalendarEvent> event(const std::string& id) const = 0;
    // Saves one VEVENT into the default calendar; gives the saved event's id.
    virtual void add(std::string vevent, std::function<void(std::expected<std::string, std::string>)> done) = 0;
    // Removes the event with its whole series, or only the occurrence that starts at `occurrence`.
    virtual void remove(std::string id, std::optional<Date> occurrence,
                        std::function<void(std::expected<void, std::string>)> done) = 0;

    // Asks for the service again when it wasn't reached (it may have started since); `settled`
    // runs once that answer is in, at once when there is nothing to ask.
    virtual void reconnect(std::function<void()> settled) { settled(); }

    // Set by the bridge: run whenever events or availability may have changed.
    std::function<void()> changed;
};

}  // namespace corvane
