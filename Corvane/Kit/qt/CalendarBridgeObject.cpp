/*
 * Keeps at most one calendar bridge object in a function-local static: install fills it, uninstall
 * empties it, and the wrapped bridge's change callback becomes the signal views bind to. The
 * hand-off stands apart from that state: it writes an invitation to a temporary file and asks the
 * desktop to open it, so it needs no installed bridge.
 */
#include "Kit/qt/CalendarBridgeObject.h"

#include <QDateTime>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QUrl>

#include "Kit/qt/StartedPrograms.h"

namespace corvane {

namespace {

std::unique_ptr<CalendarBridgeObject>& installedBridge() {
    static std::unique_ptr<CalendarBridgeObject> bridge;
    return bridge;
}

// Goes through the local calendar date, so 15:30 local time gives 00:00 of the same day, or the
// day's first valid moment where a clock change skips midnight.
Date localDayStart(Date moment) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(moment.time_since_epoch()).count();
    const auto start = QDateTime::fromSecsSinceEpoch(seconds).date().startOfDay();
    return Date(std::chrono::seconds(start.toSecsSinceEpoch()));
}

}  // namespace

CalendarBridgeObject::CalendarBridgeObject(DefaultsDomain& defaults, std::unique_ptr<CalendarBackend> backend)
    : bridge_(std::make_unique<CalendarBridge>(defaults, std::move(backend), localDayStart,
                                               [] { return corvane::currentDate(); })) {
    bridge_->onChange([this] { Q_EMIT changed(); });
}

CalendarBridgeObject* CalendarBridgeObject::shared() { return installedBridge().get(); }

CalendarBridgeObject* CalendarBridgeObject::install(DefaultsDomain& defaults, std::unique_ptr<CalendarBackend> backend) {
    // The constructor is private, so make_unique can't reach it. The new object is built before
    // the old one is deleted, and pointers taken from shared() earlier dangle afterwards.
    installedBridge().reset(new CalendarBridgeObject(defaults, std::move(backend)));
    return installedBridge().get();
}

void CalendarBridgeObject::uninstall() { installedBridge().reset(); }

std::optional<std::string> CalendarBridgeObject::handOff(const std::string& calendarFile) {
    // The session's runtime folder is the user's alone; the file itself is made 0600.
    auto folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) folder = QDir::tempPath();
    QTemporaryFile file(QDir(folder).filePath(QStringLiteral("corvane-invitation-XXXXXX.ics")));
    // The calendar program reads the file after this function has returned, so a successful
    // hand-off leaves it in place and the failure paths below remove it themselves.
    file.setAutoRemove(false);
    if (!file.open()) return "Couldn't write the event for your calendar: " + file.errorString().toStdString();
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const auto bytes = QByteArray::fromStdString(calendarFile);
    // Writes are buffered: a full disk may show only at the flush.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        // Copied before remove(), which can change the file's error text.
        const auto error = file.errorString().toStdString();
        file.remove();
        return "Couldn't write the event for your calendar: " + error;
    }
    file.close();
    if (!StartedPrograms::openUrl(QUrl::fromLocalFile(file.fileName()))) {
        file.remove();
        return std::string("No calendar program is set up to open the event.");
    }
    return std::nullopt;
}

}  // namespace corvane
