#pragma once
// What the desktop tells the app lock over D-Bus: logind's PrepareForSleep (system bus), the
// session's Lock signal and its Active property going false (the user switched away), and the
// screensaver's ActiveChanged (freedesktop or GNOME, session bus). Without a bus it stays silent.
#include <functional>

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace corvane {

class AppLockSystemEvents : public QObject {
    Q_OBJECT
public:
    // `sleeping`: the computer sleeps or the user switched away; `screenLocked`: the screen locked
    // or the screensaver started.
    // `system` carries logind, `session` the screensaver (the desktop's buses in the app).
    AppLockSystemEvents(QDBusConnection system, QDBusConnection session, std::function<void()> sleeping,
                        std::function<void()> screenLocked, QObject* parent = nullptr);

private Q_SLOTS:
    void prepareForSleep(bool start);
    void sessionLocked();
    void sessionPropertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList& invalidated);
    void screensaverActiveChanged(bool active);

private:
    std::function<void()> sleeping_;
    std::function<void()> screenLocked_;
    QDBusConnection system_;
    QString sessionPath_;
};

}  // namespace corvane
