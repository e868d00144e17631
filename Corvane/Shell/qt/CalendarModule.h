#pragma once
// What the calendar bridge asks of its calendar module: the desktop's calendar server (Evolution
// Data Server's libecal and the chain it pulls in), loaded when an invitation first needs it.
namespace corvane {

class CalendarBackend;

struct CalendarModule {
    // A new backend over the desktop's calendar server; the caller owns it.
    CalendarBackend* (*makeBackend)();
};

}  // namespace corvane

extern "C" const corvane::CalendarModule* corvane_calendar_module();
