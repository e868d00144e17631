#pragma once
// The main window's objects: its single-key layout and keys, commands, toolbar, columns, palettes,
// alerts and tray panel, and the compose windows it opens. The parts that only need the defaults
// are made before the engine; the rest once the store and the windows exist.
#include <functional>
#include <memory>

#include <QList>
#include <QUrl>

#include "MainWindow/qt/KeymapStore.h"
#include "MainWindow/qt/ShortcutRecorder.h"
#include "MainWindow/qt/ShortcutSheet.h"
#include "MainWindow/qt/ToolbarLayout.h"

class QQmlEngine;
class QQuickWindow;

namespace corvane {

class AppStore;
class AppWindows;
class CommandPalette;
class DefaultsDomain;
class DraftReopener;
class KeyboardController;
class LabelPalette;
class MailCommands;
class MainColumns;
class MainToolbar;
class MovePalette;
class OnboardingWindowHost;
class ReaderCommands;
class TrayPanel;
class WindowAlerts;

struct MainWindowWiring {
    explicit MainWindowWiring(const std::shared_ptr<DefaultsDomain>& defaults);
    ~MainWindowWiring();
    MainWindowWiring(const MainWindowWiring&) = delete;
    MainWindowWiring& operator=(const MainWindowWiring&) = delete;

    // The main window is the first scene to read the store: its objects are made here, before it
    // is built.
    void build(QQmlEngine& engine, AppStore& store, AppWindows& windows, OnboardingWindowHost& onboarding,
               const std::shared_ptr<DefaultsDomain>& defaults, const std::function<QList<QUrl>()>& chooseFilesToAttach);

    // The Message and Mailbox menus, read by both menu bars: their toolbar commands run as the
    // toolbar's, Message › Reading's as the reader's own commands.
    static void setMenus(MailCommands& commands, ReaderCommands& reader,
                         std::function<void(const QString&)> toolbarCommand);

    std::unique_ptr<MailCommands> commands;
    std::unique_ptr<ReaderCommands> readerCommands;
    KeymapStore keymaps;
    ShortcutSheet shortcutSheet;
    ShortcutRecorder shortcutRecorder;
    std::unique_ptr<KeyboardController> keyboard;
    std::unique_ptr<MainToolbar> toolbar;
    std::unique_ptr<WindowAlerts> alerts;
    ToolbarLayout toolbarLayout;
    std::unique_ptr<MainColumns> mainColumns;
    std::unique_ptr<MovePalette> movePalette;
    std::unique_ptr<LabelPalette> labelPalette;
    std::unique_ptr<CommandPalette> commandPalette;
    std::unique_ptr<TrayPanel> trayPanel;
    std::unique_ptr<DraftReopener> draftReopener;

private:
    void buildCommands(QQmlEngine& engine, AppStore& store, AppWindows& windows, OnboardingWindowHost& onboarding);
    void buildComposeWindows(AppStore& store, AppWindows& windows, const std::function<QList<QUrl>()>& chooseFilesToAttach);
    void buildKeysAndToolbar(QQmlEngine& engine, AppStore& store, AppWindows& windows,
                             const std::shared_ptr<DefaultsDomain>& defaults);
    void setUpWindow(QQuickWindow& main);
};

}  // namespace corvane
