#include "Shell/qt/MainWindowWiring.h"

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlListReference>
#include <QQuickItem>
#include <QQuickWindow>

#include "Kit/qt/ComposeDraftOpener.h"
#include "Kit/qt/OnboardingWindowHost.h"
#include "Kit/qt/StoreObject.h"
#include "MailStore/core/MailStore.h"
#include "MainWindow/qt/CommandPalette.h"
#include "MainWindow/qt/KeyboardController.h"
#include "MainWindow/qt/LabelPalette.h"
#include "MainWindow/qt/MailCommands.h"
#include "MainWindow/qt/MessageMenuItems.h"
#include "MainWindow/qt/MainColumns.h"
#include "MainWindow/qt/MainToolbar.h"
#include "MainWindow/qt/MovePalette.h"
#include "MainWindow/qt/TrayPanel.h"
#include "MainWindow/qt/WindowAlerts.h"
#include "Platform/DefaultsDomain.h"
#include "Reading/qt/ReaderCommands.h"
#include "Shell/qt/AppStore.h"
#include "Shell/qt/AppWindows.h"
#include "Writing/qt/ComposeWindowModel.h"
#include "Writing/qt/DraftReopener.h"

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/post.hpp>

namespace corvane {

namespace {

// Files to attach, as URLs: an absolute path as it is, anything else from the current folder.
QList<QUrl> attachableFiles(const QStringList& files) {
    QList<QUrl> urls;
    for (const auto& file : files)
        urls << (QDir::isAbsolutePath(file) ? QUrl::fromLocalFile(file)
                                            : QUrl::fromUserInput(file, QDir::currentPath(), QUrl::AssumeLocalFile));
    return urls;
}

}  // namespace

MainWindowWiring::MainWindowWiring(const std::shared_ptr<DefaultsDomain>& defaults)
    : keymaps(defaults), shortcutSheet(keymaps), shortcutRecorder(keymaps), toolbarLayout(defaults) {}

// The palette's hook reaches these commands: it goes with them.
MainWindowWiring::~MainWindowWiring() { MailStore::navigationHooks().openInNewWindow = nullptr; }

void MainWindowWiring::build(QQmlEngine& engine, AppStore& store, AppWindows& windows, OnboardingWindowHost& onboarding,
                             const std::shared_ptr<DefaultsDomain>& defaults,
                             const std::function<QList<QUrl>()>& chooseFilesToAttach) {
    buildCommands(engine, store, windows, onboarding);
    buildComposeWindows(store, windows, chooseFilesToAttach);
    buildKeysAndToolbar(engine, store, windows, defaults);
    windows.setMainSetUp([this](QQuickWindow& main) { setUpWindow(main); });
}

// Only the window the app shows takes the keys and tells the menus about itself: a second view of
// it (a screenshot's) would otherwise take them over and leave them with nothing as it goes.
void MainWindowWiring::setUpWindow(QQuickWindow& main) {
    QList<QQuickItem*> scopes;
    const QQmlListReference keyScopes(&main, "keyScopes");
    for (qsizetype i = 0; i < keyScopes.count(); ++i)
        if (auto* item = qobject_cast<QQuickItem*>(keyScopes.at(i))) scopes.append(item);
    keyboard->attach(&main, scopes);
    // The menus' commands on mail follow the main window in front, and each appearance routes a
    // new person (the welcome window, the add-account sheet) or checks for mail, once the window
    // has come forward: the welcome window opens over it.
    commands->setWindowActive(main.isActive());
    QObject::connect(&main, &QWindow::activeChanged, commands.get(),
                     [this, &main] { commands->setWindowActive(main.isActive()); });
    QObject::connect(
        &main, &QWindow::visibleChanged, commands.get(),
        [this](bool visible) {
            if (visible) commands->windowAppeared();
        },
        Qt::QueuedConnection);
}

void MainWindowWiring::setMenus(MailCommands& commands, ReaderCommands& reader,
                                std::function<void(const QString&)> toolbarCommand) {
    commands.setMenus(
        std::move(toolbarCommand), [&reader](const QString& id) { return reader.can(id); },
        [&reader](const QString& id) { reader.trigger(id); });
    // The reader's commands also change with what its renderer finds (a message's quotes).
    auto* items = static_cast<MessageMenuItems*>(commands.messageItems());
    QObject::connect(&reader, &ReaderCommands::enabledChanged, items, [items] { items->refresh(); });
}

void MainWindowWiring::buildCommands(QQmlEngine& engine, AppStore& store, AppWindows& windows,
                                     OnboardingWindowHost& onboarding) {
    commands = std::make_unique<MailCommands>(
        store.object(), [&windows](const QVariantMap& route) { windows.openMessage(route); });
    // The main window's first-appearance routing opens the welcome window for a new person.
    commands->setShowOnboarding([&onboarding] { onboarding.show(); });
    engine.rootContext()->setContextProperty(QStringLiteral("mailCommands"), commands.get());
    readerCommands = std::make_unique<ReaderCommands>(
        store.object(), [&windows](const QVariantMap& route) { windows.openMessage(route); });
    // The welcome window's accounts page follows the store's accounts while it is open.
    QObject::connect(&store.object(), &StoreObject::accountsChanged, &onboarding, [&onboarding] {
        if (auto* flow = onboarding.flow()) flow->accountsUpdated();
    });
    engine.rootContext()->setContextProperty(QStringLiteral("readerCommands"), readerCommands.get());
}

// Compose windows: each over a model of the store and the drafts' journal.
void MainWindowWiring::buildComposeWindows(AppStore& store, AppWindows& windows,
                                           const std::function<QList<QUrl>()>& chooseFilesToAttach) {
    const auto composeServices = [&store, &windows, chooseFilesToAttach] {
        return ComposeWindowModel::Services{
            .store = store.object().store().shared_from_this(),
            .journal = store.journal(),
            .openSettings = [&windows] { windows.openSettings(); },
            .chooseFiles = chooseFilesToAttach,
            .storeObject = &store.object(),
            .beep = [] { QApplication::beep(); }};
    };
    windows.setComposeModels([&store, composeServices](const QVariantMap& fields) -> QObject* {
        return new ComposeWindowModel(composeServices(), ComposeWindowModel::draftFromFields(store.object().store(), fields),
                                      attachableFiles(fields.value(QStringLiteral("files")).toStringList()));
    });
    // A link from another program may carry megabytes: it is screened and its draft filled in
    // off the main thread; the window opens when the draft is ready.
    windows.setLinkComposer([&store, &windows, composeServices](SystemRouter::Compose compose) {
        MailStore& mail = store.object().store();
        auto draft = std::make_shared<ComposeDraft>(mail.newDraft());
        QStringList files;
        for (const auto& file : compose.files) files << QString::fromStdString(file);
        const QPointer<AppWindows> shown(&windows);
        const auto& env = mail.environment();
        asio::post(env.background, [draft, fields = std::move(compose.fields), signature = mail.signature(draft->accountID),
                                    main = env.main, shown, &store, composeServices, files]() mutable {
            auto refused = MailStore::screenedInto(*draft, fields, signature);
            fields = {};
            asio::post(main, [draft, refused = std::move(refused), shown, &store, composeServices, files] {
                if (!shown) return;
                store.object().store().reportRefused(refused);
                shown->openComposeWindow(new ComposeWindowModel(composeServices(), std::move(*draft), attachableFiles(files)));
            });
        });
    });
    // A whole draft (the reader's Edit Draft) opens as it is, in its format and replacing its copy.
    ComposeDraftOpener::set([&windows, composeServices](const ComposeDraft& draft) {
        windows.openComposeWindow(new ComposeWindowModel(composeServices(), draft, {}));
    });
    // The drafts journaled in the last run come back, a few in windows and the rest listed.
    draftReopener = std::make_unique<DraftReopener>(
        store.object().store().shared_from_this(),
        [&windows, composeServices](const ComposeDraft& draft) {
            windows.openComposeWindow(new ComposeWindowModel(composeServices(), draft, {}));
        },
        [&windows, this] { windows.openRestoredDrafts(draftReopener.get()); });
    asio::co_spawn(store.object().store().environment().main, store.object().store().reopenJournaledDrafts(),
                   asio::detached);
}

void MainWindowWiring::buildKeysAndToolbar(QQmlEngine& engine, AppStore& store, AppWindows& windows,
                                           const std::shared_ptr<DefaultsDomain>& defaults) {
    const auto openDraft = [&windows](const QVariantMap& draft) { windows.openCompose(draft); };
    // The selected message in its own window, for the key and the palette's Open in New Window.
    const auto openMessageWindow = [this] {
        if (commands) commands->openMessageWindow();
    };
    MailStore::navigationHooks().openInNewWindow = [openMessageWindow](MailStore&) { openMessageWindow(); };
    keyboard = std::make_unique<KeyboardController>(
        store.object(), keymaps,
        KeyboardController::Services{.openCompose = openDraft,
                                     .openInNewWindow = openMessageWindow,
                                     .beep = [] { QApplication::beep(); },
                                     .now = {}});
    // A compose window that closes hands the main window's keys back to the list or the reader.
    QObject::connect(&windows, &AppWindows::composeClosed, keyboard.get(), &KeyboardController::windowClosed);
    toolbar = std::make_unique<MainToolbar>(store.object(), keymaps, openDraft);
    setMenus(*commands, *readerCommands, [this](const QString& id) { toolbar->trigger(id); });
    alerts = std::make_unique<WindowAlerts>(store.object());
    trayPanel = std::make_unique<TrayPanel>(store.object(),
                                            TrayPanel::Services{.openMain = [&windows] { windows.openMain(); },
                                                                .openCompose = openDraft});
    engine.rootContext()->setContextProperty(QStringLiteral("keymapStore"), &keymaps);
    engine.rootContext()->setContextProperty(QStringLiteral("shortcutSheet"), &shortcutSheet);
    engine.rootContext()->setContextProperty(QStringLiteral("shortcutRecorder"), &shortcutRecorder);
    engine.rootContext()->setContextProperty(QStringLiteral("keyboard"), keyboard.get());
    engine.rootContext()->setContextProperty(QStringLiteral("mainToolbar"), toolbar.get());
    engine.rootContext()->setContextProperty(QStringLiteral("windowAlerts"), alerts.get());
    // The columns' choice and widths, the toolbar's arrangement and the three palettes.
    mainColumns = std::make_unique<MainColumns>(store.object(), defaults);
    movePalette = std::make_unique<MovePalette>(store.object());
    labelPalette = std::make_unique<LabelPalette>(store.object());
    commandPalette = std::make_unique<CommandPalette>(
        store.object(), keymaps, *toolbar,
        CommandPalette::Services{.openSettings = [&windows] { windows.openSettings(); },
                                 .showShortcuts = [this] { keyboard->setShowCheatSheet(true); }});
    engine.rootContext()->setContextProperty(QStringLiteral("toolbarLayout"), &toolbarLayout);
    engine.rootContext()->setContextProperty(QStringLiteral("mainColumns"), mainColumns.get());
    engine.rootContext()->setContextProperty(QStringLiteral("movePalette"), movePalette.get());
    engine.rootContext()->setContextProperty(QStringLiteral("labelPalette"), labelPalette.get());
    engine.rootContext()->setContextProperty(QStringLiteral("commandPalette"), commandPalette.get());
    engine.rootContext()->setContextProperty(QStringLiteral("trayPanel"), trayPanel.get());
}

}  // namespace corvane
