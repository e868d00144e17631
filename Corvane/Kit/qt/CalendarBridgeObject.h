#pragma once
// The process's one calendar bridge on the main thread, for the views: its revision and whether a
// calendar service answers, and the hand-off of an invitation to the desktop's calendar program
// when none does. The shell installs it with the desktop's calendar backend at start-up.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QObject>

#include "MailStore/core/CalendarBridge.h"

namespace corvane {

class DefaultsDomain;

class CalendarBridgeObject : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool available READ available NOTIFY changed)
    Q_PROPERTY(int revision READ revision NOTIFY changed)

public:
    // The installed bridge; none before start-up installs it.
    static CalendarBridgeObject* shared();
    static CalendarBridgeObject* install(DefaultsDomain& defaults, std::unique_ptr<CalendarBackend> backend);
    static void uninstall();

    CalendarBridge& bridge() { return *bridge_; }
    bool available() const { return bridge_->available(); }
    int revision() const { return int(bridge_->revision()); }

    // Writes the calendar file where only this user can read it and opens it with the desktop's
    // calendar program; gives the failure's text.
    static std::optional<std::string> handOff(const std::string& calendarFile);

Q_SIGNALS:
    void changed();

private:
    CalendarBridgeObject(DefaultsDomain& defaults, std::unique_ptr<CalendarBackend> backend);

    std::unique_ptr<CalendarBridge> bridge_;
};

}  // namespace corvane
