#pragma once
// Start-up's part for calendars: the process's calendar bridge over the desktop's calendar
// server, installed for the run and taken down before the app goes.
#include <memory>

namespace corvane {

class DefaultsDomain;

struct CalendarBridgeRun {
    CalendarBridgeRun() = default;
    CalendarBridgeRun(const CalendarBridgeRun&) = delete;
    CalendarBridgeRun& operator=(const CalendarBridgeRun&) = delete;
    ~CalendarBridgeRun();
};

std::unique_ptr<CalendarBridgeRun> startCalendarBridge(DefaultsDomain& defaults);

}  // namespace corvane
