#pragma once
// The desktop's calendar server (Evolution Data Server) as the calendar bridge's backend, in the
// calendar module (DesktopCalendarBackend loads it on the first ask). Once an
// invitation first asks for it, it connects asynchronously on the GLib main context the Qt event
// loop runs, opens every enabled calendar, mirrors its events through a client view (objects
// added, modified, removed) and saves new events to the default calendar. Until the server answers, and when none runs, it is not
// available; a server not reached is asked again at the next Add to Calendar (reconnect), and only
// when it still doesn't answer does the bridge hand the invitation to the desktop's calendar program.
#include <memory>

#include "MailStore/core/CalendarBackend.h"
#include "Shell/qt/CalendarModule.h"

namespace corvane {

class EdsCalendarBackend : public CalendarBackend {
public:
    EdsCalendarBackend();
    ~EdsCalendarBackend() override;

    bool available() const override;
    void reconnect(std::function<void()> settled) override;
    std::vector<CalendarEvent> events(Date from, Date to) const override;
    std::optional<CalendarEvent> event(const std::string& id) const override;
    void add(std::string vevent, std::function<void(std::expected<std::string, std::string>)> done) override;
    void remove(std::string id, std::optional<Date> occurrence,
                std::function<void(std::expected<void, std::string>)> done) override;

    struct State;

private:
    std::unique_ptr<State> state_;
};

}  // namespace corvane
