/*
 * Asks two yes-or-no questions on the session bus and remembers each answer for the life of the
 * process. Both public functions go through ask, which blocks for the reply and strips its variant
 * wrapping. No bus, an error, a timeout or an empty reply becomes an invalid QVariant, which both
 * functions read as false.
 */
#include "Kit/qt/DesktopAccessibility.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>

namespace corvane::DesktopAccessibility {

namespace {

// Unwraps the variants a D-Bus property or portal setting comes in.
QVariant unwrap(QVariant value) {
    while (value.userType() == qMetaTypeId<QDBusVariant>()) value = value.value<QDBusVariant>().variant();
    return value;
}

// The first answer of a short blocking call; an invalid value when nothing answers in time.
QVariant ask(const QString& service, const QString& path, const QString& interface, const QString& method,
             const QVariantList& arguments) {
    auto bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return {};
    auto call = QDBusMessage::createMethodCall(service, path, interface, method);
    call.setArguments(arguments);
    // Holds up the calling thread for at most 500 ms.
    const auto reply = bus.call(call, QDBus::Block, 500);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return {};
    return unwrap(reply.arguments().constFirst());
}

}  // namespace

bool reduceMotion() {
    // The static runs the lambda on the first call only, so a later change of the setting goes
    // unseen until the next start.
    static const bool reduced = [] {
        const auto animations = ask(QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
                                    QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("Read"),
                                    {QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("enable-animations")});
        // An invalid answer also converts to false, so without isValid a desktop with no portal
        // would count as having its animations switched off.
        return animations.isValid() && !animations.toBool();
    }();
    return reduced;
}

bool screenReaderRunning() {
    static const bool running = [] {
        const auto enabled = ask(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                 QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                                 {QStringLiteral("org.a11y.Status"), QStringLiteral("ScreenReaderEnabled")});
        return enabled.isValid() && enabled.toBool();
    }();
    return running;
}

}  // namespace corvane::DesktopAccessibility
