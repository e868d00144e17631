#include "Kit/qt/AppLockSystemEvents.h"

#include <unistd.h>

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusObjectPath>
#include <QDBusReply>

namespace corvane {

namespace {

const QString kLogin1 = QStringLiteral("org.freedesktop.login1");

}  // namespace

AppLockSystemEvents::AppLockSystemEvents(std::function<void()> sleeping, std::function<void()> screenLocked,
                                         QObject* parent)
    : QObject(parent), sleeping_(std::move(sleeping)), screenLocked_(std::move(screenLocked)) {
    auto system = QDBusConnection::systemBus();
    if (system.isConnected()) {
        system.connect(kLogin1, QStringLiteral("/org/freedesktop/login1"), QStringLiteral("org.freedesktop.login1.Manager"),
                       QStringLiteral("PrepareForSleep"), this, SLOT(prepareForSleep(bool)));
        QDBusInterface manager(kLogin1, QStringLiteral("/org/freedesktop/login1"),
                               QStringLiteral("org.freedesktop.login1.Manager"), system);
        const QDBusReply<QDBusObjectPath> session =
            manager.call(QStringLiteral("GetSessionByPID"), static_cast<quint32>(::getpid()));
        if (session.isValid()) {
            sessionPath_ = session.value().path();
            system.connect(kLogin1, sessionPath_, QStringLiteral("org.freedesktop.login1.Session"), QStringLiteral("Lock"),
                           this, SLOT(sessionLocked()));
            system.connect(kLogin1, sessionPath_, QStringLiteral("org.freedesktop.DBus.Properties"),
                           QStringLiteral("PropertiesChanged"), this,
                           SLOT(sessionPropertiesChanged(QString, QVariantMap, QStringList)));
        }
    }
    auto session = QDBusConnection::sessionBus();
    if (session.isConnected()) {
        session.connect({}, QStringLiteral("/org/freedesktop/ScreenSaver"), QStringLiteral("org.freedesktop.ScreenSaver"),
                        QStringLiteral("ActiveChanged"), this, SLOT(screensaverActiveChanged(bool)));
        session.connect({}, QStringLiteral("/org/gnome/ScreenSaver"), QStringLiteral("org.gnome.ScreenSaver"),
                        QStringLiteral("ActiveChanged"), this, SLOT(screensaverActiveChanged(bool)));
    }
}

void AppLockSystemEvents::prepareForSleep(bool start) {
    if (start) sleeping_();
}

void AppLockSystemEvents::sessionLocked() { screenLocked_(); }

void AppLockSystemEvents::sessionPropertiesChanged(const QString& interface, const QVariantMap& changed,
                                                   const QStringList& invalidated) {
    if (interface != QStringLiteral("org.freedesktop.login1.Session")) return;
    bool active = true;
    if (changed.contains(QStringLiteral("Active"))) {
        active = changed.value(QStringLiteral("Active")).toBool();
    } else if (invalidated.contains(QStringLiteral("Active"))) {
        QDBusInterface properties(kLogin1, sessionPath_, QStringLiteral("org.freedesktop.login1.Session"),
                                  QDBusConnection::systemBus());
        active = properties.property("Active").toBool();
    }
    if (!active) sleeping_();
}

void AppLockSystemEvents::screensaverActiveChanged(bool active) {
    if (active) screenLocked_();
}

}  // namespace corvane
