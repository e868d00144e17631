/*
 * Builds the objects behind AI access in one constructor, connects them to the app lock and the
 * account list, and exposes three of them to QML. The MCP runtime comes first because the apps
 * settings and the activity log are constructed from its host. Its callbacks hold references to
 * the store and the app lock, so both have to outlive them.
 */
#include "Shell/qt/AIAccessWiring.h"

#include <QApplication>
#include <QQmlContext>
#include <QQmlEngine>

#include "AIAccess/core/AIIntegrations.h"
#include "AIAccess/core/MCPHost.h"
#include "Kit/qt/AppLockObject.h"
#include "Kit/qt/StoreObject.h"
#include "MailStore/core/AISettings.h"
#include "MailStore/core/MailStore.h"
#include "Shell/qt/AppStore.h"

namespace corvane {

// The provider's key is read from the keyring as the app starts.
static std::shared_ptr<AISettings> aiSettingsAtLaunch(AppStore& store) {
    auto settings = store.object().store().aiSettings();
    settings->refreshKeyAtLaunch();
    return settings;
}

// Members are initialized in the order the header declares them, whatever the order here, so
// aiAccess must stay declared ahead of the members that take its host.
AIAccessWiring::AIAccessWiring(QQmlEngine& engine, QApplication& application, AppStore& store, AppLockObject& appLock,
                               const std::filesystem::path& executable)
    : aiAccess(engine, {.main = store.object().store().environment().main,
                        .appExecutable = executable,
                        .version = CORVANE_VERSION,
                        .isLocked = [&appLock] { return appLock.isLocked(); },
                        .showError = [&store](const std::string& text) { store.object().store().showError(text); }}),
      aiAppsSettings(aiAccess.host(),
                     {.accounts =
                          [&store] {
                              // Read from the store at each call, so the list follows later
                              // account changes.
                              std::vector<std::pair<Uuid, std::string>> accounts;
                              for (const auto& account : store.object().store().accounts())
                                  accounts.emplace_back(account.id, account.email);
                              return accounts;
                          },
                      .bridge = AIIntegrations::bridgeExecutable(executable),
                      .home = qEnvironmentVariable("HOME").toStdString()}),
      aiActivity(aiAccess.host(), store.object().store().environment().main),
      aiModel(aiSettingsAtLaunch(store), store.object().store().environment().main) {
    // The app lock engaging withdraws every approval panel.
    QObject::connect(&appLock, &AppLockObject::lockChanged, &application, [this](bool locked) {
        // Unlocking does nothing here, so it brings no withdrawn panel back.
        if (locked) aiAccess.host().withdrawPrompts();
    });
    // Started after the lock is connected, so a lock engaging once the host runs is already
    // handled.
    aiAccess.host().startIfNeeded();
    QObject::connect(&store.object(), &StoreObject::accountsChanged, &aiAppsSettings, &AIAppsSettings::changed);
    // The engine gets plain pointers and takes no ownership; QML looks the objects up by these
    // exact names.
    engine.rootContext()->setContextProperty(QStringLiteral("aiApps"), &aiAppsSettings);
    engine.rootContext()->setContextProperty(QStringLiteral("aiActivity"), &aiActivity);
    engine.rootContext()->setContextProperty(QStringLiteral("aiModel"), &aiModel);
}

}  // namespace corvane
