#include "Shell/qt/ContactsAccess.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>

namespace corvane {

namespace {

constexpr auto addressBookService = "org.gnome.evolution.dataserver.AddressBook";

}  // namespace

ContactsAccess::ContactsAccess(QDBusConnection bus, QObject* parent) : QObject(parent), bus_(std::move(bus)) {
    if (!bus_.isConnected()) return;
    ask(QStringLiteral("ListNames"));
    ask(QStringLiteral("ListActivatableNames"));
}

void ContactsAccess::ask(const QString& method) {
    const auto call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                     QStringLiteral("/org/freedesktop/DBus"),
                                                     QStringLiteral("org.freedesktop.DBus"), method);
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* done) {
        done->deleteLater();
        const QDBusPendingReply<QStringList> reply = *done;
        if (reply.isError() || available_) return;
        for (const QString& name : reply.value()) {
            if (!name.startsWith(QLatin1String(addressBookService))) continue;
            available_ = true;
            Q_EMIT changed();
            return;
        }
    });
}

QString ContactsAccess::stateText() const {
    return available_ ? QStringLiteral("Allowed") : QStringLiteral("Not available");
}

}  // namespace corvane
