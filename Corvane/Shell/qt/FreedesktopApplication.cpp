/*
 * Passes the standard desktop-entry calls on to the single instance, whose object this adaptor is
 * attached to; the platform data is dropped.
 */
#include "Shell/qt/FreedesktopApplication.h"

#include "Shell/qt/SingleInstance.h"

namespace corvane {

FreedesktopApplication::FreedesktopApplication(SingleInstance& instance)
    : QDBusAbstractAdaptor(&instance), instance_(instance) {}

void FreedesktopApplication::Activate(const QVariantMap&) { instance_.Activate(); }

void FreedesktopApplication::Open(const QStringList& uris, const QVariantMap&) { instance_.Open(uris); }

void FreedesktopApplication::ActivateAction(const QString& actionName, const QVariantList& parameter,
                                            const QVariantMap&, const QDBusMessage& message) {
    // message.service() is the caller's bus name, which tells the instance who asked.
    instance_.activateAction(actionName, parameter, message.service());
}

}  // namespace corvane
