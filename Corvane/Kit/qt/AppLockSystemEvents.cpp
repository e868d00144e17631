/*
 * Turns D-Bus signals from two buses into two callbacks, one for sleep or an inactive session and
 * one for a locked screen or a running screensaver. The sleep and screensaver signals are
 * connected in the constructor, while the session's own signals wait for logind's answer with the
 * session's path, which later property reads use too. A bus that isn't connected is skipped and
 * the other still works. Only the start of a state is passed on: waking up, switching back or the
 * screensaver ending calls nothing.
 */
#include "Kit/qt/AppLockSystemEvents.h"

#include <unistd.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace corvane {

namespace {

const QString kLogin1 = QStringLiteral("org.freedesktop.login1");

}  // namespace

AppLockSystemEvents::AppLockSystemEvents(QDBusConnection system, QDBusConnection session, std::function<void()> sleeping,
                                         std::function<void()> screenLocked, QObject* parent)
    : QObject(parent), sleeping_(std::move(sleeping)), screenLocked_(std::move(screenLocked)), system_(system) {
    if (system.isConnected()) {
        // Slots are matched by their text at run time: a renamed slot or a changed parameter still
        // compiles, but its signal is no longer heard.
        system.connect(kLogin1, QStringLiteral("/org/freedesktop/login1"), QStringLiteral("org.freedesktop.login1.Manager"),
                       QStringLiteral("PrepareForSleep"), this, SLOT(prepareForSleep(bool)));
        // The app's own session, asked without blocking the start; its signals are heard once
        // logind has named it.
        auto ask = QDBusMessage::createMethodCall(kLogin1, QStringLiteral("/org/freedesktop/login1"),
                                                  QStringLiteral("org.freedesktop.login1.Manager"),
                                                  QStringLiteral("GetSessionByPID"));
        ask << static_cast<quint32>(::getpid());
        auto* watcher = new QDBusPendingCallWatcher(system.asyncCall(ask), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
            call->deleteLater();
            const QDBusPendingReply<QDBusObjectPath> reply = *call;
            // Without a session path, Lock and Active go unheard, but PrepareForSleep is still
            // reported.
            if (reply.isError()) return;
            sessionPath_ = reply.value().path();
            system_.connect(kLogin1, sessionPath_, QStringLiteral("org.freedesktop.login1.Session"), QStringLiteral("Lock"),
                            this, SLOT(sessionLocked()));
            system_.connect(kLogin1, sessionPath_, QStringLiteral("org.freedesktop.DBus.Properties"),
                            QStringLiteral("PropertiesChanged"), this,
                            SLOT(sessionPropertiesChanged(QString, QVariantMap, QStringList)));
        });
    }
    if (session.isConnected()) {
        // The empty service name accepts the signal from any sender, matched by path and
        // interface. A desktop that sends both variants causes two calls.
        session.connect({}, QStringLiteral("/org/freedesktop/ScreenSaver"), QStringLiteral("org.freedesktop.ScreenSaver"),
                        QStringLiteral("ActiveChanged"), this, SLOT(screensaverActiveChanged(bool)));
        session.connect({}, QStringLiteral("/org/gnome/ScreenSaver"), QStringLiteral("org.gnome.ScreenSaver"),
                        QStringLiteral("ActiveChanged"), this, SLOT(screensaverActiveChanged(bool)));
    }
}

// logind sends true before the computer sleeps and false after it wakes.
void AppLockSystemEvents::prepareForSleep(bool start) {
    if (start) sleeping_();
}

void AppLockSystemEvents::sessionLocked() { screenLocked_(); }

void AppLockSystemEvents::sessionPropertiesChanged(const QString& interface, const QVariantMap& changed,
                                                   const QStringList& invalidated) {
    if (interface != QStringLiteral("org.freedesktop.login1.Session")) return;
    // A value sent along settles it: Active false calls sleeping_, Active true does nothing.
    // Changes to other properties end at the next check.
    if (changed.contains(QStringLiteral("Active"))) {
        if (!changed.value(QStringLiteral("Active")).toBool()) sleeping_();
        return;
    }
    if (!invalidated.contains(QStringLiteral("Active"))) return;
    // Only named as changed: its value is asked for.
    auto ask = QDBusMessage::createMethodCall(kLogin1, sessionPath_, QStringLiteral("org.freedesktop.DBus.Properties"),
                                              QStringLiteral("Get"));
    ask << QStringLiteral("org.freedesktop.login1.Session") << QStringLiteral("Active");
    auto* watcher = new QDBusPendingCallWatcher(system_.asyncCall(ask), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *call;
        // A failed read counts as no news, so a D-Bus error isn't taken for an inactive session.
        if (!reply.isError() && !reply.value().variant().toBool()) sleeping_();
    });
}

void AppLockSystemEvents::screensaverActiveChanged(bool active) {
    if (active) screenLocked_();
}

}  // namespace corvane
