#pragma once
// The calendar bridge's backend at start: the desktop's calendar server, whose module is loaded
// (and whose backend is made) on the first ask, so a start that shows no invitation neither maps
// libecal nor wakes the calendar service. Without the module, no calendar is available.
#include <memory>

#include "MailStore/core/CalendarBackend.h"

namespace corvane {

class DesktopCalendarBackend : public CalendarBackend {
public:
    DesktopCalendarBackend();
    ~DesktopCalendarBackend() override;

    bool available() const override;
    void reconnect(std::function<void()> settled) override;
    std::vector<CalendarEvent> events(Date from, Date to) const override;
    std::optional<CalendarEvent> event(const std::string& id) const override;
    void add(std::string vevent, std::function<void(std::expected<std::string, std::string>)> done) override;
    void remove(std::string id, std::optional<Date> occurrence,
                std::function<void(std::expected<void, std::string>)> done) override;

private:
    // The server's backend, made on the first ask; null when the module can't be loaded.
    CalendarBackend* server() const;

    mutable std::unique_ptr<CalendarBackend> server_;
    mutable bool asked_ = false;
};

}  // namespace corvane
