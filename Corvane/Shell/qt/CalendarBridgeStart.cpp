#include "Shell/qt/CalendarBridgeStart.h"

#include "Kit/qt/CalendarBridgeObject.h"
#include "Shell/qt/EdsCalendarBackend.h"

namespace corvane {

CalendarBridgeRun::~CalendarBridgeRun() { CalendarBridgeObject::uninstall(); }

std::unique_ptr<CalendarBridgeRun> startCalendarBridge(DefaultsDomain& defaults) {
    CalendarBridgeObject::install(defaults, std::make_unique<EdsCalendarBackend>());
    return std::make_unique<CalendarBridgeRun>();
}

}  // namespace corvane
