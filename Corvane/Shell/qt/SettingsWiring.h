#pragma once
// The settings window's panes that stand on their own: the window's model, the accounts pane,
// the preferences, Storage, the background helper and login rows, the default mail app and the
// contacts access; and the settings router, which opens the window where it is asked to.
#include <filesystem>
#include <memory>

#include "Kit/qt/DefaultMailApp.h"
#include "Settings/qt/AccountsPaneModel.h"
#include "Settings/qt/BackgroundHelperRowModel.h"
#include "Settings/qt/LoginItemModel.h"
#include "Settings/qt/SettingsPreferences.h"
#include "Settings/qt/SettingsWindowModel.h"
#include "Settings/qt/StorageSettingsModel.h"
#include "Shell/qt/ContactsAccess.h"

class QQmlEngine;

namespace corvane {

class AppStore;
class AppWindows;
class DefaultsDomain;

struct SettingsWiring {
    SettingsWiring(const std::shared_ptr<DefaultsDomain>& defaults, AppStore& store, const std::filesystem::path& executable);
    SettingsWiring(const SettingsWiring&) = delete;
    SettingsWiring& operator=(const SettingsWiring&) = delete;

    void bind(QQmlEngine& engine, AppWindows& windows);

    SettingsWindowModel settingsModel;
    AccountsPaneModel accountsPane;
    SettingsPreferences settingsPreferences;
    // Settings › Storage over the one storage controller, which the main window attaches later.
    StorageSettingsModel storageSettings;
    // The Writing pane's helper switch: the same reconcile as at launch, and the helper started
    // at once when switched on.
    std::filesystem::path helperExecutable;
    LoginItemModel helperLoginItem;
    // The General pane's rows: the app's own autostart entry and the desktop's mailto: handler.
    LoginItemModel appLoginItem;
    DefaultMailApp defaultMailApp;
    BackgroundHelperRowModel backgroundHelper;
    ContactsAccess contactsAccess;
};

}  // namespace corvane
