// What the desktop tells the app lock, on the desktop fixture's bare bus: a stand-in logind that
// names the app's session, sends PrepareForSleep and the session's Lock and turns it inactive,
// and a screensaver that starts.
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>

#include "../QtTestApp.h"
#include "Kit/qt/AppLockSystemEvents.h"
#include "desktop/DesktopEnv.h"

namespace corvane {
namespace {

const QString kStandInSession = QStringLiteral("/org/freedesktop/login1/session/_31");

// Answers GetSessionByPID with one session path, as logind does for a process in a session.
class StandInLogind : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.member() != QLatin1String("GetSessionByPID")) return false;
        connection.send(message.createReply(QVariant::fromValue(QDBusObjectPath(kStandInSession))));
        return true;
    }
};

void emitSignal(QDBusConnection& bus, const QString& path, const QString& interface, const QString& name,
                const QVariantList& arguments) {
    auto signal = QDBusMessage::createSignal(path, interface, name);
    signal.setArguments(arguments);
    bus.send(signal);
}

TEST(AppLockSystemEvents, SleepSessionLockSwitchingAwayAndTheScreensaverReachTheLock) {
    test::qtApp();
    const auto env = fixtures::DesktopEnv::load();
    const auto address = QString::fromStdString(env.bareBusAddress());
    auto desktopSide = QDBusConnection::connectToBus(address, QStringLiteral("lock-desktop-side"));
    auto appSide = QDBusConnection::connectToBus(address, QStringLiteral("lock-app-side"));
    ASSERT_TRUE(desktopSide.isConnected());
    StandInLogind logind;
    ASSERT_TRUE(desktopSide.registerVirtualObject(QStringLiteral("/org/freedesktop/login1"), &logind));
    ASSERT_TRUE(desktopSide.registerService(QStringLiteral("org.freedesktop.login1")));

    int sleeping = 0;
    int screenLocked = 0;
    {
        AppLockSystemEvents events(appSide, appSide, [&] { ++sleeping; }, [&] { ++screenLocked; });
        const QString manager = QStringLiteral("org.freedesktop.login1.Manager");
        emitSignal(desktopSide, QStringLiteral("/org/freedesktop/login1"), manager, QStringLiteral("PrepareForSleep"), {false});
        emitSignal(desktopSide, QStringLiteral("/org/freedesktop/login1"), manager, QStringLiteral("PrepareForSleep"), {true});
        ASSERT_TRUE(test::runUntil([&] { return sleeping == 1; }));  // waking up locks nothing

        // The session's signals are heard once logind has answered which session is the app's.
        ASSERT_TRUE(test::runUntil([&] {
            emitSignal(desktopSide, kStandInSession, QStringLiteral("org.freedesktop.login1.Session"), QStringLiteral("Lock"), {});
            return screenLocked > 0;
        }));
        // Locks sent before logind's answer was heard are lost; the others arrive: wait until the
        // count holds still, then count on from there.
        for (int seen = -1; seen != screenLocked;) {
            seen = screenLocked;
            test::runUntil([] { return false; }, std::chrono::milliseconds(300));
        }
        const int locksHeard = screenLocked;

        const QString properties = QStringLiteral("org.freedesktop.DBus.Properties");
        const QString session = QStringLiteral("org.freedesktop.login1.Session");
        emitSignal(desktopSide, kStandInSession, properties, QStringLiteral("PropertiesChanged"),
                   {session, QVariantMap{{QStringLiteral("Active"), true}}, QStringList()});
        emitSignal(desktopSide, kStandInSession, properties, QStringLiteral("PropertiesChanged"),
                   {session, QVariantMap{{QStringLiteral("Active"), false}}, QStringList()});
        ASSERT_TRUE(test::runUntil([&] { return sleeping == 2; }));

        const std::pair<QString, QString> screensavers[] = {
            {QStringLiteral("/org/freedesktop/ScreenSaver"), QStringLiteral("org.freedesktop.ScreenSaver")},
            {QStringLiteral("/org/gnome/ScreenSaver"), QStringLiteral("org.gnome.ScreenSaver")},
        };
        for (const auto& [path, interface] : screensavers) {
            emitSignal(desktopSide, path, interface, QStringLiteral("ActiveChanged"), {false});
            emitSignal(desktopSide, path, interface, QStringLiteral("ActiveChanged"), {true});
        }
        ASSERT_TRUE(test::runUntil([&] { return screenLocked == locksHeard + 2; }));
    }
    EXPECT_EQ(sleeping, 2);
    desktopSide.unregisterService(QStringLiteral("org.freedesktop.login1"));
}

}  // namespace
}  // namespace corvane
