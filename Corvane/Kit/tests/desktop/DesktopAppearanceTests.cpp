// The desktop's colour scheme as the portal tells it, on the desktop fixture's bare bus with a
// small stand-in for the portal's Settings interface.
#include <gtest/gtest.h>

#include <filesystem>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>

#include "../QtTestApp.h"
#include "Kit/core/TandrelThemeStore.h"
#include "Kit/qt/DesktopAppearance.h"
#include "Kit/qt/KitTheme.h"
#include "Platform/DefaultsDomain.h"
#include "Support/Uuid.h"
#include "desktop/DesktopEnv.h"

namespace corvane {
namespace {

// Answers Read as the portal does (the value wrapped in one more variant) and sends
// SettingChanged on request.
class FakePortal : public QDBusVirtualObject {
public:
    // Copies of a QDBusConnection refer to the same connection, so signals leave from the one the
    // test registers the portal on.
    explicit FakePortal(QDBusConnection bus) : bus_(std::move(bus)) {}

    uint scheme = 0;
    int reads = 0;

    // The new value is stored before the signal goes out, so a Read that follows the signal
    // already answers with it.
    void change(const QString& group, const QString& key, uint value) {
        if (key == QLatin1String(DesktopAppearance::colorSchemeKey)) scheme = value;
        auto signal = QDBusMessage::createSignal(QString::fromLatin1(DesktopAppearance::path),
                                                 QString::fromLatin1(DesktopAppearance::interface),
                                                 QStringLiteral("SettingChanged"));
        // The signal carries its value in a single variant, unlike the answer to Read.
        signal << group << key << QVariant::fromValue(QDBusVariant(value));
        bus_.send(signal);
    }

    QString introspect(const QString&) const override {
        return QStringLiteral(
            "<interface name=\"org.freedesktop.portal.Settings\"><method name=\"Read\">"
            "<arg type=\"s\" direction=\"in\"/><arg type=\"s\" direction=\"in\"/><arg type=\"v\" direction=\"out\"/>"
            "</method><signal name=\"SettingChanged\"><arg type=\"s\"/><arg type=\"s\"/><arg type=\"v\"/></signal>"
            "</interface>");
    }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        // False tells Qt that the call was not handled here, and Qt then answers the caller with
        // an error.
        if (message.member() != QLatin1String("Read")) return false;
        ++reads;
        // With scheme 1 the reply is a variant holding a variant holding the unsigned number 1; a
        // reader has to unwrap twice to reach it.
        auto inner = QVariant::fromValue(QDBusVariant(scheme));
        connection.send(message.createReply(QVariant::fromValue(QDBusVariant(inner))));
        return true;
    }

private:
    QDBusConnection bus_;
};

TEST(DesktopAppearance, FollowsThePortalsColourScheme) {
    test::qtApp();
    const auto env = fixtures::DesktopEnv::load();
    auto address = QString::fromStdString(env.bareBusAddress());
    // The two names make two separate connections, so calls and signals really cross the bus as
    // they would between processes.
    auto portalBus = QDBusConnection::connectToBus(address, QStringLiteral("portal-side"));
    auto appBus = QDBusConnection::connectToBus(address, QStringLiteral("app-side"));
    ASSERT_TRUE(portalBus.isConnected());
    FakePortal portal(portalBus);
    // The value, the object and then the service name are in place before DesktopAppearance is
    // built, so its first Read finds a portal that answers 1, which is dark.
    portal.scheme = 1;
    ASSERT_TRUE(portalBus.registerVirtualObject(QString::fromLatin1(DesktopAppearance::path), &portal));
    ASSERT_TRUE(portalBus.registerService(QString::fromLatin1(DesktopAppearance::service)));

    // The random part of the name keeps runs from sharing a defaults file.
    std::filesystem::path folder = std::filesystem::temp_directory_path() / ("kit-portal-" + Uuid::random().string());
    std::filesystem::create_directories(folder);
    {
        // These four live in an inner scope and end in reverse order: the theme goes before the
        // desktop and store it was built over, and all of them before the service name and the
        // folder are given up.
        DefaultsDomain defaults(folder / "Defaults.json");
        TandrelThemeStore store(defaults);
        DesktopAppearance desktop(appBus);
        KitTheme theme(store, desktop);
        // The answer comes over the bus, so the test has to wait for it; the checks below rely on
        // it having arrived.
        ASSERT_TRUE(test::runUntil([&] { return desktop.prefersDark(); }));
        EXPECT_TRUE(theme.dark());  // mode System follows the desktop
        EXPECT_EQ(portal.reads, 1);

        // Other settings change nothing; the scheme's changes arrive as they happen.
        portal.change(QString::fromLatin1(DesktopAppearance::appearanceNamespace), QStringLiteral("accent-color"), 2);
        portal.change(QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("color-scheme"), 2);
        portal.change(QString::fromLatin1(DesktopAppearance::appearanceNamespace),
                      QString::fromLatin1(DesktopAppearance::colorSchemeKey), 2);
        // Signals from one connection arrive in the order they were sent, so once light is seen
        // the two changes before it have been delivered as well.
        ASSERT_TRUE(test::runUntil([&] { return desktop.scheme() == DesktopAppearance::Scheme::light; }));
        EXPECT_FALSE(theme.dark());
        // The person's Dark wins over the desktop's light; a dark-only theme wins over both.
        theme.setMode(QStringLiteral("dark"));
        EXPECT_TRUE(theme.dark());
        // Theme and mode are set separately. Back on the system mode the theme is light again, so
        // the dark that follows can only come from the midnight theme.
        theme.setMode(QStringLiteral("system"));
        EXPECT_FALSE(theme.dark());
        theme.setThemeID(QStringLiteral("midnight"));
        EXPECT_TRUE(theme.dark());
        // With midnight still chosen the theme would be dark whatever the portal said, and the
        // wait for dark below would pass at once.
        theme.setThemeID(QStringLiteral("system"));
        // An unknown value means no preference: light.
        portal.change(QString::fromLatin1(DesktopAppearance::appearanceNamespace),
                      QString::fromLatin1(DesktopAppearance::colorSchemeKey), 1);
        // Going dark first makes the last check mean something: the theme has to turn from dark to
        // light on the value 7, not merely stay light from before.
        ASSERT_TRUE(test::runUntil([&] { return theme.dark(); }));
        portal.change(QString::fromLatin1(DesktopAppearance::appearanceNamespace),
                      QString::fromLatin1(DesktopAppearance::colorSchemeKey), 7);
        ASSERT_TRUE(test::runUntil([&] { return desktop.scheme() == DesktopAppearance::Scheme::noPreference; }));
        EXPECT_FALSE(theme.dark());
    }
    portalBus.unregisterService(QString::fromLatin1(DesktopAppearance::service));
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace corvane
