/*
 * Settles which launch serves the session: claim() tries to take the bus name, and a launch that
 * finds it taken passes its links, or a plain request to come forward, to the owner in a blocking
 * call. In the owner, bus calls arrive as slots, and whenHandled() runs them or keeps them in
 * waiting_ until setHandlers() replays them. ContinueActivity doesn't wait, as its caller needs a
 * bool back.
 */
#include "Shell/qt/SingleInstance.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

#include "Platform/Logger.h"
#include "Shell/qt/FreedesktopApplication.h"

namespace corvane {

SingleInstance::SingleInstance(QObject* parent) : QObject(parent) { new FreedesktopApplication(*this); }

// Only the primary role has anything to give back: claim() leaves neither name nor object
// registered on its other paths.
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
    if (!bus.registerObject(QLatin1String(objectPath), this,
                            QDBusConnection::ExportScriptableSlots | QDBusConnection::ExportAdaptors)) {
        return Role::standalone;
    }
    // DontQueueService: a launch that finds the name taken isn't put in line for it, so it can't
    // become the owner after it has handed over.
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
    // Waits up to ten seconds; an error reply or a timeout makes this launch run on its own,
    // without the name.
    const auto answer = bus.call(call, QDBus::Block, 10000);
    if (answer.type() == QDBusMessage::ErrorMessage) {
        Logger("app").error("the running Corvane didn't take the hand-over: " + answer.errorMessage().toStdString());
        return Role::standalone;
    }
    return Role::handedOver;
}

void SingleInstance::setHandlers(Handlers handlers) {
    handlers_ = std::move(handlers);
    // Set before the loop, so a call made from inside a handler runs at once; the list is moved
    // out first, so nothing can change it while the loop walks it.
    handled_ = true;
    auto waiting = std::move(waiting_);
    waiting_.clear();
    for (const auto& call : waiting) call(handlers_);
}

void SingleInstance::whenHandled(std::function<void(const Handlers&)> call) {
    if (handled_) return call(handlers_);
    waiting_.push_back(std::move(call));
}

void SingleInstance::Open(const QStringList& urls) {
    // Captured by value, as the call may run long after the slot has returned.
    whenHandled([urls](const Handlers& handlers) {
        if (handlers.open) handlers.open(urls);
    });
}

void SingleInstance::Activate() {
    whenHandled([](const Handlers& handlers) {
        if (handlers.activate) handlers.activate();
    });
}

void SingleInstance::activateAction(const QString& action, const QVariantList& parameter, const QString& caller) {
    whenHandled([action, parameter, caller](const Handlers& handlers) {
        if (handlers.activateAction) handlers.activateAction(action, parameter, caller);
    });
}

// False before setHandlers(), while continueActivity is still empty.
bool SingleInstance::ContinueActivity(const QString& activityType, const QVariantMap& userInfo) {
    return handlers_.continueActivity && handlers_.continueActivity(activityType, userInfo);
}

}  // namespace corvane
