/*
 * Builds the objects behind the Settings window and hands them to QML by name. Construction takes
 * place without touching the store: the parts that need it get a function to call later. Binding
 * then publishes each object on the engine's root context and ties the shared router's requests to
 * opening the window.
 */
#include "Shell/qt/SettingsWiring.h"

#include <QProcess>
#include <QQmlContext>
#include <QQmlEngine>

#include "Kit/qt/SettingsRouter.h"
#include "Kit/qt/StartedPrograms.h"
#include "Kit/qt/StoreObject.h"
#include "MailStore/core/MailStore.h"
#include "MailStore/core/StorageController.h"
#include "Platform/DefaultsDomain.h"
#include "Shell/core/HelperLoginItem.h"
#include "Shell/qt/AppStore.h"
#include "Shell/qt/AppWindows.h"

namespace corvane {

// Members are initialised in the order the class declares them, so helperExecutable has to be
// declared before helperLoginItem and backgroundHelper, which read it. The storage pane's getter
// returns null until the store exists, while the preferences' getter asks for the store object
// without that check. The helper's callbacks keep their own copies of the path.
SettingsWiring::SettingsWiring(const std::shared_ptr<DefaultsDomain>& defaults, AppStore& store,
                               const std::filesystem::path& executable)
    : settingsPreferences(defaults, [&store] { return &store.object(); }),
      storageSettings(StorageController::shared(),
                      [&store]() -> MailStore* { return store.exists() ? &store.object().store() : nullptr; }),
      helperExecutable(HelperLoginItem::helperExecutable(executable)),
      helperLoginItem(helperExecutable),
      appLoginItem(executable, {}, LoginItem::appEntry),
      backgroundHelper(defaults, helperLoginItem,
                       {.reconcile = [defaults, helper = helperExecutable] { HelperLoginItem::reconcile(*defaults, helper); },
                        .startHelper = [helper = helperExecutable] {
                            QProcess process;
                            process.setProgram(QString::fromStdString(helper.string()));
                            return StartedPrograms::startDetached(process);
                        }}) {}

// The context does not take ownership of these objects, so they have to outlive the QML that uses
// them. Names should be set before the scenes that read them load.
void SettingsWiring::bind(QQmlEngine& engine, AppWindows& windows) {
    auto* context = engine.rootContext();
    context->setContextProperty(QStringLiteral("settingsModel"), &settingsModel);
    context->setContextProperty(QStringLiteral("accountsPane"), &accountsPane);
    context->setContextProperty(QStringLiteral("settingsPreferences"), &settingsPreferences);
    context->setContextProperty(QStringLiteral("storageSettings"), &storageSettings);
    context->setContextProperty(QStringLiteral("contactsAccess"), &contactsAccess);
    context->setContextProperty(QStringLiteral("backgroundHelper"), &backgroundHelper);
    context->setContextProperty(QStringLiteral("appLoginItem"), &appLoginItem);
    context->setContextProperty(QStringLiteral("defaultMailApp"), &defaultMailApp);
    context->setContextProperty(QStringLiteral("settingsRouter"), &SettingsRouter::shared());
    // A request for a place in Settings opens the window, which takes it.
    QObject::connect(&SettingsRouter::shared(), &SettingsRouter::requestChanged, &windows, [&windows] {
        // The signal also covers a change that leaves no request, which must not open the window.
        if (SettingsRouter::shared().request()) windows.openSettings();
    });
}

}  // namespace corvane
