#include "Shell/qt/SingleInstance.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

#include "Platform/Logger.h"

namespace corvane {

SingleInstance::SingleInstance(QObject* parent) : QObject(parent) {}

SingleInstance::~SingleInstance() {
    if (!registered_) return;
    auto bus = QDBusConnection::sessionBus();
    bus.unregisterService(QLatin1String(serviceName));
    bus.unregisterObject(QLatin1String(objectPath));
}

SingleInstance::Role SingleInstance::claim(const QStringList& urls) {
    auto bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        Logger("app").info("no session bus: links from other launches can't reach this one");
        return Role::standalone;
    }
    // The object answers before the name is taken, so a launch that sees the name can call it.
    if (!bus.registerObject(QLatin1String(objectPath), this, QDBusConnection::ExportScriptableSlots)) {
        return Role::standalone;
    }
    const auto reply = bus.interface()->registerService(QLatin1String(serviceName),
                                                       QDBusConnectionInterface::DontQueueService,
                                                       QDBusConnectionInterface::DontAllowReplacement);
    if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered) {
        registered_ = true;
        return Role::primary;
    }
    bus.unregisterObject(QLatin1String(objectPath));

    auto call = urls.isEmpty()
                    ? QDBusMessage::createMethodCall(QLatin1String(serviceName), QLatin1String(objectPath),
                                                     QLatin1String(interfaceName), QStringLiteral("Activate"))
                    : QDBusMessage::createMethodCall(QLatin1String(serviceName), QLatin1String(objectPath),
                                                     QLatin1String(interfaceName), QStringLiteral("Open"));
    if (!urls.isEmpty()) call << urls;
    const auto answer = bus.call(call, QDBus::Block, 10000);
    if (answer.type() == QDBusMessage::ErrorMessage) {
        Logger("app").error("the running Corvane didn't take the hand-over: " + answer.errorMessage().toStdString());
        return Role::standalone;
    }
    return Role::handedOver;
}

void SingleInstance::Open(const QStringList& urls) {
    if (handlers_.open) handlers_.open(urls);
}

void SingleInstance::Activate() {
    if (handlers_.activate) handlers_.activate();
}

bool SingleInstance::ContinueActivity(const QString& activityType, const QVariantMap& userInfo) {
    return handlers_.continueActivity && handlers_.continueActivity(activityType, userInfo);
}

}  // namespace corvane
