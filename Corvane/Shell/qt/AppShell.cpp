#include "Shell/qt/AppShell.h"

#include <malloc.h>
#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include <QApplication>
#include <QClipboard>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QIcon>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTimer>

#include "AIAccess/core/AIIntegrations.h"
#include "AIAccess/core/MCPHost.h"
#include "AIAccess/qt/AIActivityLog.h"
#include "AIAccess/qt/AIAppsSettings.h"
#include "AIAccess/qt/AIModelSettings.h"
#include "AIAccess/qt/MCPHostRuntime.h"
#include "Accounts/OwnerLock.h"
#include "Kit/core/MakerSite.h"
#include "Kit/core/PreferenceAccessors.h"
#include "Kit/core/TandrelThemeStore.h"
#include "Kit/core/TandrelUpdateFeed.h"
#include "Kit/qt/AccountSetupRequest.h"
#include "Kit/qt/AfterFirstFrame.h"
#include "Kit/qt/AppLockGate.h"
#include "Kit/qt/AppLockObject.h"
#include "Kit/qt/ComposeDraftOpener.h"
#include "Kit/qt/DefaultMailApp.h"
#include "Kit/qt/DesktopAppearance.h"
#include "Kit/qt/KitTheme.h"
#include "Kit/qt/MessageListModel.h"
#include "Kit/qt/OnboardingWindowHost.h"
#include "Kit/qt/PamAuthenticator.h"
#include "Kit/qt/SettingsRouter.h"
#include "Kit/qt/StoreObject.h"
#include "Kit/qt/TandrelAboutView.h"
#include "Kit/qt/TandrelHelpMenuItems.h"
#include "Kit/qt/TandrelUpdater.h"
#include "List/qt/MessageListController.h"
#include "MailStore/core/AISettings.h"
#include "MailStore/core/CodeCenter.h"
#include "MailStore/core/MailStore.h"
#include "MailStore/core/ProfileCenter.h"
#include "MailStore/core/ProfileHooks.h"
#include "MailStore/core/StorageController.h"
#include "MailStore/core/TLSPinStore.h"
#include "MainWindow/qt/CommandPalette.h"
#include "MainWindow/qt/KeyboardController.h"
#include "MainWindow/qt/KeymapStore.h"
#include "MainWindow/qt/LabelPalette.h"
#include "MainWindow/qt/MailCommands.h"
#include "MainWindow/qt/MainColumns.h"
#include "MainWindow/qt/MainToolbar.h"
#include "MainWindow/qt/MovePalette.h"
#include "MainWindow/qt/OutboxModel.h"
#include "MainWindow/qt/ProfileEditorModel.h"
#include "MainWindow/qt/ScreenerModel.h"
#include "MainWindow/qt/ShortcutRecorder.h"
#include "MainWindow/qt/ShortcutSheet.h"
#include "MainWindow/qt/SidebarModel.h"
#include "MainWindow/qt/FrontPageModel.h"
#include "MainWindow/qt/ToolbarLayout.h"
#include "MainWindow/qt/TrayPanel.h"
#include "MainWindow/qt/WindowAlerts.h"
#include "Organizer/qt/ConditionSetModel.h"
#include "Organizer/qt/OrganizerListsSettingsModel.h"
#include "Organizer/qt/OrganizerSheetsModel.h"
#include "Organizer/qt/RuleEditorModel.h"
#include "Organizer/qt/RulesSettingsModel.h"
#include "Platform/DefaultsDomain.h"
#include "Protocols/EventLoopMailTransport.h"
#include "Protocols/TLSPinRegistry.h"
#include "Reading/qt/ReaderCommands.h"
#include "Reading/qt/ReaderModel.h"
#include "Reading/qt/ReaderShareContext.h"
#include "Reading/qt/ReaderWebEngine.h"
#include "Settings/qt/AccountFormModel.h"
#include "Settings/qt/AccountsPaneModel.h"
#include "Settings/qt/BackgroundHelperRowModel.h"
#include "Settings/qt/CodeSettingsSection.h"
#include "Settings/qt/IdentitiesEditorModel.h"
#include "Settings/qt/ListSettingsModel.h"
#include "Settings/qt/LoginItemModel.h"
#include "Settings/qt/MicrosoftSignInService.h"
#include "Settings/qt/SettingsPreferences.h"
#include "Settings/qt/SettingsWindowModel.h"
#include "Settings/qt/SetupWizardModel.h"
#include "Settings/qt/StorageSettingsModel.h"
#include "Settings/qt/NotificationRulesModel.h"
#include "Settings/qt/ProfilesPaneModel.h"
#include "Settings/qt/TemplatesSettingsModel.h"
#include "Settings/qt/TrustedCertificatesModel.h"
#include "Shell/core/AttachFolder.h"
#include "Shell/core/HelperLoginItem.h"
#include "Shell/core/SystemRouter.h"
#include "Shell/core/TemporaryAttachments.h"
#include "Shell/qt/AppStore.h"
#include "Shell/qt/AppWindows.h"
#include "Shell/qt/CodeCardPanel.h"
#include "Shell/qt/ContactsAccess.h"
#include "Shell/qt/CorvaneApp.h"
#include "Shell/qt/CorvaneAppDelegate.h"
#include "Shell/qt/DeferredIncubator.h"
#include "Shell/qt/IntentsService.h"
#include "Shell/qt/QuitSignals.h"
#include "Shell/qt/SecurityHousekeeping.h"
#include "Shell/qt/SingleInstance.h"
#include "Shell/qt/StdStrings.h"
#include "Shell/qt/TrayIcon.h"
#include "Surfaces/CorvaneLink.h"
#include "System/core/DesktopSearch.h"
#include "System/core/DesktopSearchIndex.h"
#include "Writing/core/ComposeFromGroup.h"
#include "Writing/qt/ComposeEditorController.h"
#include "Writing/qt/ComposeWindowModel.h"
#include "Writing/qt/DockedReplyModel.h"
#include "Writing/qt/DraftReopener.h"
#include "Writing/qt/RecipientFieldModel.h"

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>

namespace corvane {

namespace {

std::filesystem::path executablePath(const char* argv0) {
    std::error_code error;
    auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path(argv0) : self;
}

// Links and files given on the command line (the desktop entry passes them as %U).
QStringList linkArguments(const std::vector<std::string_view>& arguments) {
    QStringList urls;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        if (!arguments[i].starts_with("-")) urls << QString::fromUtf8(arguments[i].data(), qsizetype(arguments[i].size()));
    }
    return urls;
}

// For the start-up benchmark: once the main window has painted a frame showing inbox rows, writes
// the monotonic time in nanoseconds, the resident memory in kB and the number of rows to `path`,
// then quits.
void reportFirstPaintedInbox(QQuickWindow* window, StoreObject& store, const QString& path) {
    if (!window) return;
    auto* reporter = new QObject(window);
    QObject::connect(window, &QQuickWindow::frameSwapped, reporter, [reporter, &store, path] {
        if (store.messageModel().rowCount() == 0) return;
        timespec now{};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        long residentKB = 0;
        if (FILE* status = std::fopen("/proc/self/status", "r")) {
            char line[256];
            while (std::fgets(line, sizeof line, status)) {
                if (std::sscanf(line, "VmRSS: %ld kB", &residentKB) == 1) break;
            }
            std::fclose(status);
        }
        if (FILE* out = std::fopen(path.toLocal8Bit().constData(), "w")) {
            std::fprintf(out, "%lld %ld %d\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec, residentKB,
                         store.messageModel().rowCount());
            std::fclose(out);
        }
        delete reporter;
        QTimer::singleShot(0, [] { QApplication::quit(); });
    });
}

bool sessionServiceRunning(const QString& name) {
    auto bus = QDBusConnection::sessionBus();
    return bus.isConnected() && bus.interface()->isServiceRegistered(name);
}

// How long the main window waits at launch for the cached rows of its list before it is built
// and shown without them (an account without a cache, a slow disk).
constexpr std::chrono::milliseconds kMainWindowRowsWait{300};

// Runs the store's start-up steps until it has listed the selected mailbox's cached rows, or for
// `limit` at most. The steps come back to the main thread between their reads, as calls queued to
// `receiver`: only those calls run here, while input, timers and sockets wait for the main loop.
// Built after them, the main window's list is made with its rows; built before them, the window's
// build would hold those steps up and its list would take the rows in a refresh of its own.
void waitForCachedRows(QObject& receiver, StoreObject& store, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (store.store().messages().empty() && std::chrono::steady_clock::now() < deadline) {
        QCoreApplication::sendPostedEvents(&receiver, QEvent::MetaCall);
        if (store.store().messages().empty()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// A global menu service on the session bus means the desktop shows menus in its own bar.
bool desktopHasMenuBar() { return sessionServiceRunning(QStringLiteral("com.canonical.AppMenu.Registrar")); }

// The files a person picks to attach, none when they cancel; the dialog opens where the last pick
// was made, or in their home.
std::function<QList<QUrl>()> attachFileChooser(const std::shared_ptr<DefaultsDomain>& defaults) {
    auto folder = std::make_shared<AttachFolder>(defaults, QDir::homePath().toStdString());
    return [folder] {
        QFileDialog dialog;
        dialog.setFileMode(QFileDialog::ExistingFiles);
        dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Attach"));
        dialog.setDirectory(QString::fromStdString(folder->start().string()));
        if (dialog.exec() != QDialog::Accepted) return QList<QUrl>();
        const QList<QUrl> picked = dialog.selectedUrls();
        std::vector<std::filesystem::path> files;
        for (const QUrl& url : picked)
            if (url.isLocalFile()) files.emplace_back(url.toLocalFile().toStdString());
        folder->remember(files);
        return picked;
    };
}

// Notices can be shown while a notification service answers on the session bus.
bool noticesServed() { return sessionServiceRunning(QStringLiteral("org.freedesktop.Notifications")); }

// The PAM service files the lock's password check reads: the system's, or in test builds a
// folder the window tests name, whose service checks a test password instead of the user's.
std::optional<std::filesystem::path> lockPamConfig() {
#ifdef CORVANE_TEST_HOOKS
    if (const auto folder = qEnvironmentVariable("CORVANE_TEST_PAM_CONFDIR"); !folder.isEmpty()) return folder.toStdString();
#endif
    return std::nullopt;
}

// Before any thread or window. Each thread that allocates (the executors', Qt's, the web
// engine's: dozens) took a malloc arena of its own, each keeping the memory freed in it; two
// shared arenas keep far less, and the start is no slower. Qt Quick sizes its texture atlas after
// the window (2048 x 1024 for a laptop-sized one: 8 MB, mostly empty beside the icons it holds);
// 512 x 512 holds those, and a larger image gets a texture of its own anyway. A size set in the
// environment stays. A fixed mmap threshold: left to itself, malloc raises it after freeing a
// large block (a sync's summaries, several MB), so the next one of that size comes from an arena
// that keeps it after it is freed, and every later sync starts that much higher.
void limitProcessMemory() {
    ::mallopt(M_ARENA_MAX, 2);
    ::mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
    for (const char* side : {"QSG_ATLAS_WIDTH", "QSG_ATLAS_HEIGHT"})
        if (!qEnvironmentVariableIsSet(side)) qputenv(side, "512");
}

}  // namespace

int AppShell::run(int argc, char** argv, const std::function<void()>& afterApplication) {
    limitProcessMemory();
    const std::vector<std::string_view> arguments(argv, argv + argc);
    const auto executable = executablePath(argv[0]);
    auto defaults = std::make_shared<DefaultsDomain>(DefaultsDomain::defaultURL(), DefaultsDomain::mainThreadLockWait);
    auto ownerLock = std::make_shared<OwnerLock>(OwnerLock::defaultURL());
    CorvaneApp corvane(defaults, ownerLock);

    // The bridge runs without a display: the process becomes it before any window system.
    if (AIIntegrations::wantsBridge(arguments)) corvane.init(arguments, executable);

    // The reader's web engine draws through a GL context the windows share: its graphics are chosen
    // before the application, and the context is made beside the start once the application exists.
    ReaderWebEngine::prepareBeforeApplication();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvane"));
    QApplication::setApplicationVersion(QStringLiteral(CORVANE_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("app.tandrel.corvane"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/corvane/icons/app.tandrel.corvane.svg")));
    QApplication::setQuitOnLastWindowClosed(false);
    if (afterApplication) afterApplication();
    // A setting changed while another process held the defaults' lock is written once it is free.
    QTimer pendingDefaults;
    QObject::connect(&pendingDefaults, &QTimer::timeout, [defaults] {
        if (defaults->hasPending()) (void)defaults->writePending();
    });
    pendingDefaults.start(5000);

    const auto launchLinks = linkArguments(arguments);
    SingleInstance instance;
    if (instance.claim(launchLinks) == SingleInstance::Role::handedOver) return 0;
    ReaderShareContext::start();

    corvane.init(arguments, executable);

    SystemRouter router([&application](std::function<void()> work) { QTimer::singleShot(0, &application, std::move(work)); });
    std::function<void(int)> showUnread = [](int) {};
    auto searchIndex = std::make_shared<DesktopSearchIndex>();
    AppStore store(&application, {.defaults = defaults,
                                  .ownerLock = ownerLock,
                                  .onBadge = [&showUnread](std::optional<std::string> label) {
                                      showUnread(label ? std::atoi(label->c_str()) : 0);
                                  },
                                  .noticesServed = noticesServed,
                                  .searchIndex = searchIndex,
                                  .onNoticeClicked = [&application, &router](const std::optional<std::string>& link) {
                                      auto target = link ? CorvaneLink::fromString(*link) : std::nullopt;
                                      QMetaObject::invokeMethod(
                                          &application,
                                          [&router, target = target.value_or(CorvaneLink::inbox())] {
                                              router.submit(target);
                                          },
                                          Qt::QueuedConnection);
                                  }});
    CorvaneAppDelegate::Hooks hooks;
    hooks.clearTemporaryAttachments = [](bool now) { TemporaryAttachments::clear(now); };
    // The windows are made later; until then there is no compose window to save.
    std::function<void()> saveComposeWindows;
    hooks.saveOpenDrafts = [&saveComposeWindows] {
        if (saveComposeWindows) saveComposeWindows();
    };
    hooks.flushDraftJournal = [&store] { store.flushDraftJournal(); };
    hooks.didFinishLaunching.push_back([defaults, helper = HelperLoginItem::helperExecutable(executable)] {
        HelperLoginItem::reconcile(*defaults, helper);
    });
    // Last: the cache made owner-only once the store exists, and the hourly attachment sweep.
    SecurityHousekeeping housekeeping(store);
    hooks.didFinishLaunching.push_back([&housekeeping] { housekeeping.start(); });
    hooks.quitPreparation = [&store]() -> CorvaneAppDelegate::QuitPreparation {
        if (!store.exists()) return {};
        return [&store](std::function<void()> done) { store.finishBeforeQuit(std::move(done)); };
    };
    CorvaneAppDelegate delegate(router, std::move(hooks));

    // Objects the windows bind to are made before the engine and the windows, so they outlive them.
    AccountSetupRequest setup;
    std::unique_ptr<MailCommands> commands;
    std::unique_ptr<ReaderCommands> readerCommands;
    // The single-key layout, and the main window's keys, toolbar, alerts and tray panel.
    KeymapStore keymaps(defaults);
    ShortcutSheet shortcutSheet(keymaps);
    ShortcutRecorder shortcutRecorder(keymaps);
    std::unique_ptr<KeyboardController> keyboard;
    std::unique_ptr<MainToolbar> toolbar;
    std::unique_ptr<WindowAlerts> alerts;
    // The columns' choice and widths, the toolbar's arrangement and the three palettes.
    ToolbarLayout toolbarLayout(defaults);
    std::unique_ptr<MainColumns> mainColumns;
    std::unique_ptr<MovePalette> movePalette;
    std::unique_ptr<LabelPalette> labelPalette;
    std::unique_ptr<CommandPalette> commandPalette;
    std::unique_ptr<TrayPanel> trayPanel;
    std::unique_ptr<DraftReopener> draftReopener;
    AppLockObject appLock(defaults, std::make_unique<PamAuthenticator>(lockPamConfig()));
    SettingsWindowModel settingsModel;
    AccountsPaneModel accountsPane;
    SettingsPreferences settingsPreferences(defaults, [&store] { return &store.object(); });
    // Settings › Storage over the one storage controller, which the main window attaches below.
    StorageSettingsModel storageSettings(StorageController::shared(), [&store]() -> MailStore* {
        return store.exists() ? &store.object().store() : nullptr;
    });
    // The Writing pane's helper switch: the same reconcile as at launch, and the helper started
    // at once when switched on.
    const auto helperExecutable = HelperLoginItem::helperExecutable(executable);
    LoginItemModel helperLoginItem(helperExecutable);
    // The General pane's rows: the app's own autostart entry and the desktop's mailto: handler.
    LoginItemModel appLoginItem(executable, {}, LoginItem::appEntry);
    DefaultMailApp defaultMailApp;
    BackgroundHelperRowModel backgroundHelper(
        defaults, helperLoginItem,
        {.reconcile = [defaults, helperExecutable] { HelperLoginItem::reconcile(*defaults, helperExecutable); },
         .startHelper = [helperExecutable] {
             return QProcess::startDetached(QString::fromStdString(helperExecutable.string()), {});
         }});
    // The add-account wizard: opened whenever the store's set-up request asks for the sheet; closing
    // it clears the request.
    // Microsoft sign-in for the wizard and the account form, one at a time.
    MicrosoftSignInService microsoftSignIn([&store] { return store.object().store().environment().main; },
                                           [&store] { return store.object().store().environment().clock; });
    SetupWizardModel setupWizard({
        .main = [&store] { return store.object().store().environment().main; },
        .accountCount = [&store] { return store.object().store().accounts().size(); },
        .addAccount = [&store](const MailAccount& account, std::optional<std::string> secret) -> std::optional<std::string> {
            auto added = store.object().store().addAccount(account, std::move(secret));
            if (added) return std::nullopt;
            return added.error().description;
        },
        .screenerEnabled = [&store] { return store.object().store().books().screenerBook.isEnabled(); },
        .transport = defaultTransportFactory,
        .lookup = {},
        .openURL = [](const QString& url) { QDesktopServices::openUrl(QUrl(url, QUrl::StrictMode)); },
        .pins = nullptr,
        .copyText = [](const QString& text) { QGuiApplication::clipboard()->setText(text); },
        .signInWithMicrosoft = [&microsoftSignIn](std::string hint, MicrosoftSignInService::Reply reply) {
            microsoftSignIn.start(std::move(hint), std::move(reply));
        },
        .microsoftSignInAvailable = [] { return MicrosoftSignInService::available(); },
        .cancelSignIn = [&microsoftSignIn] { microsoftSignIn.cancel(); },
    });
    // The account form: edits a stored account, or adds one by hand. The settings window's accounts
    // pane and the main window's account sheet each have their own, as each shows its own sheet.
    const auto accountFormServices = [&] {
        return AccountFormModel::Services{
            .main = [&store] { return store.object().store().environment().main; },
            .accountCount = [&store] { return store.object().store().accounts().size(); },
            .account = [&store](const Uuid& id) -> std::optional<MailAccount> {
                for (const MailAccount& account : store.object().store().accounts())
                    if (account.id == id) return account;
                return std::nullopt;
            },
            .storeColor = [&store](const Uuid& id) { return store.object().store().colorIndex(id); },
            .passwordState = [&store](const Uuid& id) -> std::optional<PasswordState> {
                const auto& states = store.object().store().passwordStates();
                const auto found = states.find(id);
                return found == states.end() ? std::nullopt : std::optional<PasswordState>(found->second);
            },
            .storedSecret = [&store](const Uuid& id) { return store.object().store().passwords().value(id); },
            .storedCredentials = [&store](const Uuid& id) { return store.object().store().credentials(id); },
            .addAccount = [&store](const MailAccount& account,
                                   std::optional<std::string> secret) -> std::optional<std::string> {
                auto added = store.object().store().addAccount(account, std::move(secret));
                if (added) return std::nullopt;
                return added.error().description;
            },
            .signInWithMicrosoft = [&microsoftSignIn](std::string hint, MicrosoftSignInService::Reply reply) {
                microsoftSignIn.start(std::move(hint), std::move(reply));
            },
            .microsoftSignInAvailable = [] { return MicrosoftSignInService::available(); },
            .cancelSignIn = [&microsoftSignIn] { microsoftSignIn.cancel(); },
            .transport = defaultTransportFactory,
            .openURL = [](const QString& url) { QDesktopServices::openUrl(QUrl(url, QUrl::StrictMode)); },
            .copyText = [](const QString& text) { QGuiApplication::clipboard()->setText(text); },
            .storedBadge = [&store](const Uuid& id) { return store.object().store().profileCenter().book().badge(id); },
            .storeBadge = [&store](const Uuid& id, const AccountBadge& badge) {
                store.object().store().profileCenter().update([badge, id](ProfileBook& book) { book.setBadge(badge, id); });
            },
        };
    };
    AccountFormModel accountForm(accountFormServices());
    AccountFormModel accountSheetForm(accountFormServices());
    // The send-as addresses of the account selected in the accounts pane.
    IdentitiesEditorModel identitiesEditor({
        .account = [&store](const Uuid& id) -> std::optional<MailAccount> {
            for (const MailAccount& account : store.object().store().accounts())
                if (account.id == id) return account;
            return std::nullopt;
        },
        .ports = {
            .setIdentities = [&store](std::vector<MailIdentity> list, const Uuid& id) {
                store.object().store().setIdentities(std::move(list), id);
            },
            .setSignature = [&store](std::optional<std::string> text, const Uuid& id) {
                store.object().store().setSignature(text, id);
            },
            .flushPendingSave = [&store] {
                if (store.object().store().signatureSavePending()) (void)store.object().store().saveAccountsNow();
            },
            .writeRemember = [defaults](bool on) { (void)defaults->set(PreferenceAccessors::rememberIdentityKey, on); },
            .done = [] {},
        },
        .readRemember = [defaults] { return defaults->boolean(PreferenceAccessors::rememberIdentityKey).value_or(false); },
    });
    // The look: the person's theme and mode over the desktop's colour scheme, for every window.
    DesktopAppearance desktopAppearance(QDBusConnection::sessionBus());
    KitTheme theme(TandrelThemeStore::shared(), desktopAppearance);
    // What the views build asynchronously waits for the main window's first frame; declared before
    // the engine, so it outlives it.
    DeferredIncubator incubator;
    QQmlApplicationEngine engine;
    engine.setIncubationController(&incubator);
    KitTheme::install(engine, theme);
    ReaderModel::registerType();
    ComposeEditorController::registerType();
    RecipientFieldModel::registerType();
    // The From list groups the sender addresses by profile.
    ComposeFromGroup::accountGroupsProvider() = &ComposeFromGroup::profileAccountGroups;
    DockedReplyModel::registerType();
    const auto chooseFilesToAttach = attachFileChooser(defaults);
    DockedReplyModel::setHooks({.bell = [] { QApplication::beep(); }, .chooseFiles = chooseFilesToAttach});
    TemplatesSettingsModel::registerType();
    ListSettingsModel::registerTypes();
    ProfilesPaneModel::registerType();
    NotificationRulesModel::registerType();
    ReaderModel::useDefaults(defaults);
    MessageListController::registerType();
    SidebarModel::registerType();
    FrontPageModel::registerType();
    OutboxModel::registerType();
    ScreenerModel::registerType();
    ProfileEditorModel::registerType();
    ConditionSetModel::registerType();
    RuleEditorModel::registerType();
    OrganizerSheetsModel::registerType();
    RulesSettingsModel::registerType();
    OrganizerListsSettingsModel::registerType();
    ProfileHooks::install();
    AppWindows windows(engine, desktopHasMenuBar(), [&store]() -> QObject* { return &store.object(); });
    windows.keepMainFrame(defaults);
    saveComposeWindows = [&windows] { windows.saveComposeWindows(); };
    // The main window's types load in the engine's thread while the store opens and the objects
    // its bindings read are made.
    windows.preloadMain();
    QObject::connect(&windows, &AppWindows::inboxRequested, &application, [&store] { store.object().selectUnifiedInbox(); });
    QObject::connect(&windows, &AppWindows::revealRequested, &application,
                     [&store](const QString& account, const QString& mailbox, quint32 uid) {
                         store.object().reveal(account, mailbox, uid);
                     });
    engine.rootContext()->setContextProperty(QStringLiteral("corvaneApp"), &corvane);
    engine.rootContext()->setContextProperty(QStringLiteral("appWindows"), &windows);
    // The app identity the Help links and the About view are built from.
    const QString slug = QStringLiteral("corvane");
    TandrelHelpMenuItems helpMenu(slug, QStringLiteral("Corvane"));
    TandrelAboutView aboutView(QStringLiteral("Corvane"), QStringLiteral("Email Client"), slug);
    engine.rootContext()->setContextProperty(QStringLiteral("helpMenu"), &helpMenu);
    engine.rootContext()->setContextProperty(QStringLiteral("aboutView"), &aboutView);
    TandrelUpdater updater({.defaults = defaults,
                            .downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation).toStdString(),
                            .activate = [&windows] { windows.openMain(); },
                            .caFile = {}});
    // A build signed for the maker's feed names it by its slug; any other takes SUFeedURL, if set.
    updater.start(MakerSite::publishesUpdates()
                      ? TandrelUpdateFeed::feedURL(slug.toStdString(), TandrelUpdateFeed::defaultBaseURL())
                      : std::nullopt);
    engine.rootContext()->setContextProperty(QStringLiteral("updater"), &updater);
    engine.rootContext()->setContextProperty(QStringLiteral("accountSetup"), &setup);
    engine.rootContext()->setContextProperty(QStringLiteral("appLock"), &appLock);
    engine.rootContext()->setContextProperty(QStringLiteral("settingsModel"), &settingsModel);
    engine.rootContext()->setContextProperty(QStringLiteral("accountsPane"), &accountsPane);
    engine.rootContext()->setContextProperty(QStringLiteral("settingsPreferences"), &settingsPreferences);
    engine.rootContext()->setContextProperty(QStringLiteral("storageSettings"), &storageSettings);
    CodeSettingsSection codeSettings(defaults);
    engine.rootContext()->setContextProperty(QStringLiteral("codeSettings"), &codeSettings);
    ContactsAccess contactsAccess(QDBusConnection::sessionBus());
    engine.rootContext()->setContextProperty(QStringLiteral("contactsAccess"), &contactsAccess);
    engine.rootContext()->setContextProperty(QStringLiteral("backgroundHelper"), &backgroundHelper);
    engine.rootContext()->setContextProperty(QStringLiteral("appLoginItem"), &appLoginItem);
    engine.rootContext()->setContextProperty(QStringLiteral("defaultMailApp"), &defaultMailApp);
    engine.rootContext()->setContextProperty(QStringLiteral("settingsRouter"), &SettingsRouter::shared());
    // A request for a place in Settings opens the window, which takes it.
    QObject::connect(&SettingsRouter::shared(), &SettingsRouter::requestChanged, &windows, [&windows] {
        if (SettingsRouter::shared().request()) windows.openSettings();
    });
    engine.rootContext()->setContextProperty(QStringLiteral("setupWizard"), &setupWizard);
    engine.rootContext()->setContextProperty(QStringLiteral("accountForm"), &accountForm);
    engine.rootContext()->setContextProperty(QStringLiteral("accountSheetForm"), &accountSheetForm);
    engine.rootContext()->setContextProperty(QStringLiteral("identitiesEditor"), &identitiesEditor);
    // The main window's account sheet: the account form for the account the request edits, else the
    // wizard. Closing either clears the request.
    QObject::connect(&setup, &AccountSetupRequest::changed, &setupWizard, [&] {
        if (!setup.showAccountSetup() || setupWizard.shown() || accountSheetForm.shown()) return;
        if (setup.editingAccount()) {
            accountSheetForm.edit(setup.editingAccountID());
            // An account that is gone by now has no form to show.
            if (!accountSheetForm.shown()) setup.dismiss();
        } else {
            setupWizard.open(setup.setupPresetID(), setup.pendingSetupAddress());
        }
    });
    QObject::connect(&setupWizard, &SetupWizardModel::shownChanged, &setup, [&] {
        if (!setupWizard.shown()) setup.dismiss();
    });
    QObject::connect(&accountSheetForm, &AccountFormModel::shownChanged, &setup, [&] {
        if (!accountSheetForm.shown()) setup.dismiss();
    });
    OnboardingWindowHost onboarding(engine, [&] {
        OnboardingFlow::Services services;
        services.defaults = defaults;
        services.setup = &setup;
        services.accountNames = [&store] {
            return store.exists() ? store.object().accountAddresses() : QStringList();
        };
        services.requestNotifications = [] {
            return noticesServed() ? QStringLiteral("allowed") : QStringLiteral("denied");
        };
        services.bringMainWindowForward = [&windows] {
            if (auto* main = windows.mainWindow(); main && main->isVisible()) {
                main->raise();
                main->requestActivate();
            }
        };
        return services;
    });
    engine.rootContext()->setContextProperty(QStringLiteral("onboardingHost"), &onboarding);

    delegate.applicationWillFinishLaunching();

    auto requestQuit = [&] {
        if (delegate.applicationShouldTerminate([] { QApplication::quit(); }) ==
            CorvaneAppDelegate::TerminateReply::terminateNow) {
            QApplication::quit();
        }
    };
    QObject::connect(&windows, &AppWindows::quitRequested, &application, requestQuit);
    QObject::connect(&application, &QApplication::aboutToQuit, &delegate, [&] { delegate.applicationWillTerminate(); });
    // Without a tray icon to come back through, closing the last window quits, as with any desktop
    // app (also where the desktop has no tray at all).
    QObject::connect(&application, &QApplication::lastWindowClosed, &application, [&] {
        if (!corvane.menuBarShown() || !TrayIcon::available()) requestQuit();
    });
    // Logging out or a plain kill asks the app to quit: it quits the way the menu does.
    QuitSignals quitSignals([&] { requestQuit(); });

    // With the lock on (and lock on launch), the app is locked before any window shows mail; the
    // gate covers each window as it shows.
    AppLockGate lockGate(appLock);
    appLock.install();
    // The main window is the first scene to read the store: it is built here.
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
    // Compose windows: each over a model of the store and the drafts' journal.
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
        QList<QUrl> files;
        for (const auto& file : fields.value(QStringLiteral("files")).toStringList())
            files << (QDir::isAbsolutePath(file) ? QUrl::fromLocalFile(file)
                                                 : QUrl::fromUserInput(file, QDir::currentPath(), QUrl::AssumeLocalFile));
        return new ComposeWindowModel(composeServices(), ComposeWindowModel::draftFromFields(store.object().store(), fields),
                                      files);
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
        [&windows, &draftReopener] { windows.openRestoredDrafts(draftReopener.get()); });
    asio::co_spawn(store.object().store().environment().main, store.object().store().reopenJournaledDrafts(),
                   asio::detached);
    const auto openDraft = [&windows](const QVariantMap& draft) { windows.openCompose(draft); };
    // The selected message in its own window, for the palette's Open in New Window.
    MailStore::navigationHooks().openInNewWindow = [&commands](MailStore&) {
        if (commands) commands->openMessageWindow();
    };
    keyboard = std::make_unique<KeyboardController>(
        store.object(), keymaps,
        KeyboardController::Services{.openCompose = openDraft,
                                     .openInNewWindow = [&commands] { commands->openMessageWindow(); },
                                     .beep = [] { QApplication::beep(); },
                                     .now = {}});
    toolbar = std::make_unique<MainToolbar>(store.object(), keymaps, openDraft);
    // The Message and Mailbox menus, read by both menu bars; their toolbar commands run as the toolbar's.
    commands->setMenus([&toolbar](const QString& id) { toolbar->trigger(id); });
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
    mainColumns = std::make_unique<MainColumns>(store.object(), defaults);
    movePalette = std::make_unique<MovePalette>(store.object());
    labelPalette = std::make_unique<LabelPalette>(store.object());
    commandPalette = std::make_unique<CommandPalette>(
        store.object(), keymaps, *toolbar,
        CommandPalette::Services{.openSettings = [&windows] { windows.openSettings(); },
                                 .showShortcuts = [&keyboard] { keyboard->setShowCheatSheet(true); }});
    engine.rootContext()->setContextProperty(QStringLiteral("toolbarLayout"), &toolbarLayout);
    engine.rootContext()->setContextProperty(QStringLiteral("mainColumns"), mainColumns.get());
    engine.rootContext()->setContextProperty(QStringLiteral("movePalette"), movePalette.get());
    engine.rootContext()->setContextProperty(QStringLiteral("labelPalette"), labelPalette.get());
    engine.rootContext()->setContextProperty(QStringLiteral("commandPalette"), commandPalette.get());
    engine.rootContext()->setContextProperty(QStringLiteral("trayPanel"), trayPanel.get());
    // The floating code card, and where the code centre shows its cards.
    CodeCardPanel codeCard(store.object().store(), {.makeWindow = [&windows] { return windows.makeCodeCard(); },
                                                    .appLocked = [&appLock] { return appLock.isLocked(); }});
    engine.rootContext()->setContextProperty(QStringLiteral("codeCard"), &codeCard);
    store.object().store().codeCenter().setSurfaces({
        .cardPlaceable = &CodeCardPanel::placeable,
        .appLocked = [&appLock] { return appLock.isLocked(); },
        .showCard = [&codeCard](const CodeCenter::Card& card) { codeCard.show(card); },
        .cardsChanged = [&codeCard] { codeCard.refresh(); },
        .activate = [&windows] { windows.openMain(); },
    });
    QObject::connect(&appLock, &AppLockObject::lockChanged, &codeCard, [&codeCard](bool locked) {
        if (locked) codeCard.hide();
    });
    QObject::connect(&appLock, &AppLockObject::screenLocked, &codeCard, [&codeCard] { codeCard.hide(); });
    // The main window is built and shown once the store has listed the selected mailbox's cached
    // rows (or after a short wait), so its first frame already holds them: painting an empty list
    // first would cost a whole software-rendered frame before the rows. A launch with links shows
    // the main window at once, beneath the windows the links open.
    if (launchLinks.isEmpty() && !store.object().store().accounts().empty())
        waitForCachedRows(application, store.object(), kMainWindowRowsWait);
    windows.openMain();
    incubator.startAfterFirstFrame(windows.mainWindow());
    // From now on sync ends keep the cache within its limit, and opened messages are noted.
    StorageController::attachShared(store.object().store());
    setup.attach(store.object().store());
    // The certificates the person trusted for local servers, in force from now on.
    const auto& storeEnvironment = store.object().store().environment();
    const auto pins = TLSPinStore::create(storeEnvironment.main, storeEnvironment.keychain, defaults, TLSPinRegistry::shared());
    pins->load();
    setupWizard.setPins(pins);
    accountForm.setPins(pins);
    accountSheetForm.setPins(pins);
    TrustedCertificatesModel trustedCertificates;
    trustedCertificates.setPins(pins);
    engine.rootContext()->setContextProperty(QStringLiteral("trustedCertificates"), &trustedCertificates);
    // AI apps reach the mail through the MCP host, which listens while the person allows it. The
    // app lock engaging withdraws every approval panel.
    MCPHostRuntime aiAccess(engine, {.main = storeEnvironment.main,
                                     .appExecutable = executable,
                                     .version = CORVANE_VERSION,
                                     .isLocked = [&appLock] { return appLock.isLocked(); },
                                     .showError = [&store](const std::string& text) { store.object().store().showError(text); }});
    QObject::connect(&appLock, &AppLockObject::lockChanged, &application, [&aiAccess](bool locked) {
        if (locked) aiAccess.host().withdrawPrompts();
    });
    aiAccess.host().startIfNeeded();
    AIAppsSettings aiAppsSettings(
        aiAccess.host(),
        {.accounts =
             [&store] {
                 std::vector<std::pair<Uuid, std::string>> accounts;
                 for (const auto& account : store.object().store().accounts()) accounts.emplace_back(account.id, account.email);
                 return accounts;
             },
         .bridge = AIIntegrations::bridgeExecutable(executable),
         .home = qEnvironmentVariable("HOME").toStdString()});
    QObject::connect(&store.object(), &StoreObject::accountsChanged, &aiAppsSettings, &AIAppsSettings::changed);
    engine.rootContext()->setContextProperty(QStringLiteral("aiApps"), &aiAppsSettings);
    AIActivityLog aiActivity(aiAccess.host(), storeEnvironment.main);
    engine.rootContext()->setContextProperty(QStringLiteral("aiActivity"), &aiActivity);
    // Where the app's AI texts are made; the chosen provider's key is read from the keyring now.
    const auto aiSettings = store.object().store().aiSettings();
    aiSettings->refreshKeyAtLaunch();
    AIModelSettings aiModel(aiSettings, storeEnvironment.main);
    engine.rootContext()->setContextProperty(QStringLiteral("aiModel"), &aiModel);
    if (const auto report = qEnvironmentVariable("CORVANE_START_REPORT"); !report.isEmpty()) {
        reportFirstPaintedInbox(windows.mainWindow(), store.object(), report);
    } else if (onboarding.firstRun()) {
        ReaderShareContext::install();
    }
    router.registerPerformer([&windows](const SystemRouter::Request& request) { windows.perform(request); });
    // Desktop search answers from the store's search feed (nothing while the app is locked); a
    // picked result opens through the router like any app link, a search carried on in the app
    // shows the main window.
    DesktopSearch search(searchIndex, [&application, &router, &windows](std::optional<CorvaneLink> link) {
        QMetaObject::invokeMethod(
            &application,
            [&router, &windows, link = std::move(link)] {
                if (link)
                    router.submit(*link);
                else
                    windows.openMain();
            },
            Qt::QueuedConnection);
    }, DesktopSearch::busName, DesktopSearch::objectPath, appLock.isLocked());
    QObject::connect(&appLock, &AppLockObject::lockChanged, &application,
                     [&search](bool locked) { search.setLocked(locked); });
    // Scripts, corvane-ctl and the desktop's actions reach the mail through the app's intents.
    IntentsService intents({.main = storeEnvironment.main,
                            .isLocked = [&appLock] { return appLock.isLocked(); },
                            .openCompose =
                                [&router](const MailtoRequest& request, const std::vector<std::string>& files) {
                                    router.compose(request, files);
                                }},
                           defaults);
    if (!intents.publish()) qWarning("Corvane: the intents couldn't be offered on the session bus");

    // The tray icon shows nothing in the main window: it is made once the window's first frame is
    // up, so that frame doesn't wait for its menu, its icon and its bus set-up. The unread count
    // that came meanwhile is its first tooltip.
    std::optional<TrayIcon> tray;
    int unreadBeforeTray = 0;
    showUnread = [&tray, &unreadBeforeTray](int unread) {
        unreadBeforeTray = unread;
        if (tray) tray->setUnreadCount(unread);
    };
    afterFirstFrame(windows.mainWindow(), application, std::chrono::seconds(2), [&] {
        tray.emplace(windows);
        tray->setUnreadCount(unreadBeforeTray);
        tray->setShown(corvane.menuBarShown());
        QObject::connect(&corvane, &CorvaneApp::menuBarShownChanged, &*tray,
                         [&] { tray->setShown(corvane.menuBarShown()); });
    });

    delegate.applicationDidFinishLaunching();

    instance.setHandlers({
        .open = [&delegate](const QStringList& urls) { delegate.openURLs(stdStrings(urls)); },
        .activate = [&windows] { windows.openMain(); },
        .continueActivity = [&delegate](const QString& type, const QVariantMap& info) {
            return delegate.continueUserActivity(type, info);
        },
    });
    if (!launchLinks.isEmpty()) delegate.openURLs(stdStrings(launchLinks));

    const int status = QApplication::exec();
    ComposeDraftOpener::set({});
    windows.closeAll();
    return status;
}

}  // namespace corvane
