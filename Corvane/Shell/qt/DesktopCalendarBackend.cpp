/*
 * Forwards each calendar call to a backend that server() makes on first use and keeps. When there
 * is none, queries come back empty and the callbacks still run, so a caller waiting for an answer
 * gets one either way.
 */
#include "Shell/qt/DesktopCalendarBackend.h"

#include "Kit/qt/AppModule.h"
#include "Shell/qt/CalendarModule.h"

namespace corvane {

DesktopCalendarBackend::DesktopCalendarBackend() = default;
DesktopCalendarBackend::~DesktopCalendarBackend() = default;

CalendarBackend* DesktopCalendarBackend::server() const {
    // Set before loading, so a module that failed to load isn't tried again on later calls.
    if (!asked_) {
        asked_ = true;
        if (const auto* module = AppModule::load<CalendarModule>("libcorvane_eds_calendar.so", "corvane_calendar_module")) {
            server_.reset(module->makeBackend());
            // Reads this object's `changed` at the time of each notice, so a handler set after the
            // server's backend was made is still called.
            server_->changed = [this] {
                if (changed) changed();
            };
        }
    }
    return server_.get();
}

bool DesktopCalendarBackend::available() const {
    const auto* backend = server();
    return backend && backend->available();
}

void DesktopCalendarBackend::reconnect(std::function<void()> settled) {
    if (auto* backend = server()) return backend->reconnect(std::move(settled));
    // With no server there is nothing to wait for: `settled` runs before this returns.
    settled();
}

std::vector<CalendarEvent> DesktopCalendarBackend::events(Date from, Date to) const {
    const auto* backend = server();
    return backend ? backend->events(from, to) : std::vector<CalendarEvent>{};
}

std::optional<CalendarEvent> DesktopCalendarBackend::event(const std::string& id) const {
    const auto* backend = server();
    return backend ? backend->event(id) : std::nullopt;
}

void DesktopCalendarBackend::add(std::string vevent, std::function<void(std::expected<std::string, std::string>)> done) {
    if (auto* backend = server()) return backend->add(std::move(vevent), std::move(done));
    done(std::unexpected(std::string("There's no calendar to add the event to.")));
}

void DesktopCalendarBackend::remove(std::string id, std::optional<Date> occurrence,
                                    std::function<void(std::expected<void, std::string>)> done) {
    if (auto* backend = server()) return backend->remove(std::move(id), occurrence, std::move(done));
    done(std::unexpected(std::string("The event is no longer in the calendar.")));
}

}  // namespace corvane
