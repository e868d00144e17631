/*
 * Installs the process-wide calendar bridge over a new desktop backend and returns an object whose
 * destructor uninstalls it, so the caller keeps that object for the run.
 */
#include "Shell/qt/CalendarBridgeStart.h"

#include "Kit/qt/CalendarBridgeObject.h"
#include "Shell/qt/DesktopCalendarBackend.h"

namespace corvane {

CalendarBridgeRun::~CalendarBridgeRun() { CalendarBridgeObject::uninstall(); }

std::unique_ptr<CalendarBridgeRun> startCalendarBridge(DefaultsDomain& defaults) {
    CalendarBridgeObject::install(defaults, std::make_unique<DesktopCalendarBackend>());
    return std::make_unique<CalendarBridgeRun>();
}

}  // namespace corvane
