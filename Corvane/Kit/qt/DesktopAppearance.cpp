/*
 * Keeps one colour scheme value in step with the desktop. The constructor subscribes to the
 * portal's change signal and sends one asynchronous Read; both answers end in take, which unwraps
 * the value, stores it and emits changed only when it differs. Until an answer comes the scheme is
 * noPreference.
 */
#include "Kit/qt/DesktopAppearance.h"

#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace corvane {

DesktopAppearance::DesktopAppearance(QDBusConnection bus, QObject* parent) : QObject(parent), bus_(std::move(bus)) {
    if (!bus_.isConnected()) return;
    // Subscribed before Read is sent, so a change made while the reply is under way is not missed.
    bus_.connect(QString::fromLatin1(service), QString::fromLatin1(path), QString::fromLatin1(interface),
                 QStringLiteral("SettingChanged"), this, SLOT(settingChanged(QDBusMessage)));
    auto call = QDBusMessage::createMethodCall(QString::fromLatin1(service), QString::fromLatin1(path),
                                               QString::fromLatin1(interface), QStringLiteral("Read"));
    call << QString::fromLatin1(appearanceNamespace) << QString::fromLatin1(colorSchemeKey);
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* done) {
        QDBusPendingReply<QDBusVariant> reply = *done;
        if (!reply.isError()) take(reply.value().variant());
        done->deleteLater();
    });
}

void DesktopAppearance::settingChanged(const QDBusMessage& message) {
    const auto arguments = message.arguments();
    if (arguments.size() != 3) return;
    // The signal reports other settings of the portal too, so both namespace and key must match.
    if (arguments[0].toString() == QLatin1String(appearanceNamespace) &&
        arguments[1].toString() == QLatin1String(colorSchemeKey)) {
        take(arguments[2]);
    }
}

void DesktopAppearance::take(const QVariant& value) {
    // Read wraps the value in one more variant than SettingChanged does.
    QVariant inner = value;
    while (inner.canConvert<QDBusVariant>() && inner.userType() == qMetaTypeId<QDBusVariant>()) {
        inner = inner.value<QDBusVariant>().variant();
    }
    bool ok = false;
    auto number = inner.toUInt(&ok);
    // Anything but 0, 1 or 2 falls back to noPreference: 3 is out of range, and text that is no
    // number leaves ok false.
    auto scheme = ok && number <= 2 ? Scheme(number) : Scheme::noPreference;
    if (scheme == scheme_) return;
    scheme_ = scheme;
    Q_EMIT changed();
}

}  // namespace corvane
