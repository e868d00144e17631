#include "Shell/qt/AppShell.h"

#include "Shell/qt/AccessibleActivationFocus.h"
#include "Shell/qt/AccessibleGeometry.h"
#include "Shell/qt/AccessibleItemRemoval.h"

#include <malloc.h>
#include <time.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusVariant>
#include <QDir>
#include <QFileDialog>
#include <QIcon>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickWindow>
#include <QTimer>

#include "AIAccess/core/AIIntegrations.h"
#include "Accounts/OwnerLock.h"
#include "Kit/core/TandrelThemeStore.h"
#include "Kit/qt/AccountSetupRequest.h"
#include "Kit/qt/AppLockGate.h"
#include "Kit/qt/AppLockObject.h"
#include "Kit/qt/ComposeDraftOpener.h"
#include "Kit/qt/DesktopAppearance.h"
#include "Kit/qt/KitTheme.h"
#include "Kit/qt/MessageListModel.h"
#include "Kit/qt/OnboardingWindowHost.h"
#include "Kit/qt/PamAuthenticator.h"
#include "Kit/qt/ProfileEditorModel.h"
#include "Kit/qt/StoreObject.h"
#include "List/qt/MessageListController.h"
#include "MailStore/core/MailStore.h"
#include "MailStore/core/ProfileHooks.h"
#include "MailStore/core/StorageController.h"
#include "MainWindow/qt/FrontPageModel.h"
#include "MainWindow/qt/OutboxModel.h"
#include "MainWindow/qt/ScreenerModel.h"
#include "MainWindow/qt/SidebarModel.h"
#include "Organizer/qt/ConditionSetModel.h"
#include "Organizer/qt/OrganizerListsSettingsModel.h"
#include "Organizer/qt/OrganizerSheetsModel.h"
#include "Organizer/qt/RuleEditorModel.h"
#include "Organizer/qt/RulesSettingsModel.h"
#include "Platform/DefaultsDomain.h"
#include "Platform/StartEnvironment.h"
#include "Reading/qt/ReaderModel.h"
#include "Reading/qt/ReaderShareContext.h"
#include "Reading/qt/ReaderWebEngine.h"
#include "Settings/qt/ListSettingsModel.h"
#include "Settings/qt/NotificationRulesModel.h"
#include "Settings/qt/ProfilesPaneModel.h"
#include "Settings/qt/TemplatesSettingsModel.h"
#include "Shell/core/AttachFolder.h"
#include "Shell/qt/AIAccessWiring.h"
#include "Shell/qt/AccountSetupWiring.h"
#include "Shell/qt/AppStore.h"
#include "Shell/qt/AppWindows.h"
#include "Shell/qt/CalendarBridgeStart.h"
#include "Shell/qt/CodesWiring.h"
#include "Shell/qt/CorvaneApp.h"
#include "Shell/qt/DeferredIncubator.h"
#include "Shell/qt/DesktopWiring.h"
#include "Shell/qt/HelpWiring.h"
#include "Shell/qt/MainWindowWiring.h"
#include "Shell/qt/OnboardingServices.h"
#include "Shell/qt/QuitWiring.h"
#include "Shell/qt/SettingsWiring.h"
#include "Shell/qt/SingleInstance.h"
#include "Shell/qt/StoreWiring.h"
#include "Writing/core/ComposeFromGroup.h"
#include "Writing/qt/ComposeEditorController.h"
#include "Writing/qt/DockedReplyModel.h"
#include "Writing/qt/RecipientFieldModel.h"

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

// The types the views make themselves, and the hooks and defaults they read.
void registerViewTypes(const std::shared_ptr<DefaultsDomain>& defaults, const std::function<QList<QUrl>()>& chooseFilesToAttach) {
    ReaderModel::registerType();
    ComposeEditorController::registerType();
    RecipientFieldModel::registerType();
    // The From list groups the sender addresses by profile.
    ComposeFromGroup::accountGroupsProvider() = &ComposeFromGroup::profileAccountGroups;
    DockedReplyModel::registerType();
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
}

// At the end of the run, once everything that saves a setting on its way out has ended: what met
// another process's lock is written when the lock comes free within the wait, or kept for the
// next start. Not left to the domain's last owner, which may outlive the run.
struct PendingDefaultsAtEnd {
    std::shared_ptr<DefaultsDomain> defaults;
    explicit PendingDefaultsAtEnd(std::shared_ptr<DefaultsDomain> domain) : defaults(std::move(domain)) {}
    PendingDefaultsAtEnd(const PendingDefaultsAtEnd&) = delete;
    PendingDefaultsAtEnd& operator=(const PendingDefaultsAtEnd&) = delete;
    ~PendingDefaultsAtEnd() { (void)defaults->writeOrKeepPending(); }
};

// A setting changed while another process held the defaults' lock is written once it is free.
void writePendingDefaults(QTimer& timer, const std::shared_ptr<DefaultsDomain>& defaults) {
    QObject::connect(&timer, &QTimer::timeout, [defaults] {
        if (defaults->hasPending()) (void)defaults->writePending();
    });
    timer.start(5000);
}

void nameApplication() {
    QApplication::setApplicationName(QStringLiteral("Corvane"));
    QApplication::setApplicationVersion(QStringLiteral(CORVANE_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("app.tandrel.corvane"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/corvane/icons/app.tandrel.corvane.svg")));
    QApplication::setQuitOnLastWindowClosed(false);
}

// The main window is built and shown once the store has listed the selected mailbox's cached rows
// (or after a short wait), so its first frame already holds them: painting an empty list first
// would cost a whole software-rendered frame before the rows. A launch with links shows the main
// window at once, beneath the windows the links open.
void showMainWindow(QApplication& application, AppStore& store, AppWindows& windows, DeferredIncubator& incubator,
                    bool launchedWithLinks) {
    if (!launchedWithLinks && !store.object().store().accounts().empty())
        waitForCachedRows(application, store.object(), kMainWindowRowsWait);
    windows.openMain();
    incubator.startAfterFirstFrame(windows.mainWindow());
}

// The desktop entry's actions as a launcher asks for them once the entry is D-Bus activatable (the
// entry's Exec lines are then not run), and a notice's button, which carries the notice's id.
void desktopAction(StoreWiring& core, AppStore& store, const QString& action, const QVariantList& parameter,
                   const QString& caller) {
    if (action == QLatin1String("new-message")) return core.delegate.openURLs({QStringLiteral("mailto:")});
    if (action == QLatin1String("check-mail")) return store.object().store().checkForNewMail();
    if (parameter.size() != 1) return;
    QVariant id = parameter.front();
    if (id.userType() == qMetaTypeId<QDBusVariant>()) id = id.value<QDBusVariant>().variant();
    if (id.userType() != QMetaType::UInt) return;
    store.takeNoticeAction(caller.toStdString(), id.toUInt(), action.toStdString());
}

}  // namespace

int AppShell::run(int argc, char** argv, const std::function<void()>& afterApplication) {
    // Before the app sets any variable for itself: the programs it starts get this one.
    StartEnvironment::capture();
    limitProcessMemory();
    const std::vector<std::string_view> arguments(argv, argv + argc);
    const auto executable = executablePath(argv[0]);
    auto defaults = std::make_shared<DefaultsDomain>(DefaultsDomain::defaultURL(), DefaultsDomain::mainThreadLockWait);
    const PendingDefaultsAtEnd pendingDefaultsAtEnd(defaults);
    auto ownerLock = std::make_shared<OwnerLock>(OwnerLock::defaultURL());
    CorvaneApp corvane(defaults, ownerLock);

    // The bridge runs without a display: the process becomes it before any window system.
    if (AIIntegrations::wantsBridge(arguments)) corvane.init(arguments, executable);

    // The reader's web engine draws through a GL context the windows share: its graphics are chosen
    // before the application, and the context is made beside the start once the application exists.
    ReaderWebEngine::prepareBeforeApplication();
    QApplication application(argc, argv);
    nameApplication();
    new AccessibleItemRemoval(&application);
    new AccessibleGeometry(&application);
    new AccessibleActivationFocus(&application);
    if (afterApplication) afterApplication();
    QTimer pendingDefaults;
    writePendingDefaults(pendingDefaults, defaults);

    const auto launchLinks = linkArguments(arguments);
    SingleInstance instance;
    if (instance.claim(launchLinks) == SingleInstance::Role::handedOver) return 0;
    ReaderShareContext::start();

    corvane.init(arguments, executable);

    StoreWiring core(application, defaults, ownerLock, executable, noticesServed);
    AppStore& store = core.store;

    // Objects the windows bind to are made before the engine and the windows, so they outlive them.
    AccountSetupWiring accounts(store, defaults);
    MainWindowWiring mainWindow(defaults);
    AppLockObject appLock(defaults, std::make_unique<PamAuthenticator>(lockPamConfig()));
    SettingsWiring settings(defaults, store, executable);
    // The look: the person's theme and mode over the desktop's colour scheme, for every window.
    DesktopAppearance desktopAppearance(QDBusConnection::sessionBus());
    KitTheme theme(TandrelThemeStore::shared(), desktopAppearance);
    // What the views build asynchronously waits for the main window's first frame; declared before
    // the engine, so it outlives it.
    DeferredIncubator incubator;
    QQmlApplicationEngine engine;
    engine.setIncubationController(&incubator);
    KitTheme::install(engine, theme);
    const auto chooseFilesToAttach = attachFileChooser(defaults);
    registerViewTypes(defaults, chooseFilesToAttach);
    const auto calendarBridge = startCalendarBridge(*defaults);

    AppWindows windows(engine, desktopHasMenuBar(), [&store]() -> QObject* { return &store.object(); });
    windows.keepMainFrame(defaults);
    core.saveComposeWindows = [&windows] { windows.saveComposeWindows(); };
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
    engine.rootContext()->setContextProperty(QStringLiteral("appLock"), &appLock);
    HelpWiring help(engine, defaults, windows);
    settings.bind(engine, windows);
    accounts.bind(engine);
    OnboardingWindowHost onboarding(engine, settings.defaultMailApp, [&] {
        return onboardingServices({.defaults = defaults,
                                   .setup = &accounts.setup,
                                   .store = [&store] { return store.exists() ? &store.object().store() : nullptr; },
                                   .mainWindow = [&windows] { return windows.mainWindow(); }});
    });
    engine.rootContext()->setContextProperty(QStringLiteral("onboardingHost"), &onboarding);

    core.delegate.applicationWillFinishLaunching();
    QuitWiring quit(application, core.delegate, corvane, windows);

    // With the lock on (and lock on launch), the app is locked before any window shows mail; the
    // gate covers each window as it shows.
    AppLockGate lockGate(appLock);
    appLock.install();
    mainWindow.build(engine, store, windows, onboarding, defaults, chooseFilesToAttach);
    CodesWiring codes(engine, defaults, store, windows, appLock);
    showMainWindow(application, store, windows, incubator, !launchLinks.isEmpty());
    // From now on sync ends keep the cache within its limit, and opened messages are noted.
    StorageController::attachShared(store.object().store());
    accounts.attach(store);
    AIAccessWiring ai(engine, application, store, appLock, executable);
    if (const auto report = qEnvironmentVariable("CORVANE_START_REPORT"); !report.isEmpty()) {
        reportFirstPaintedInbox(windows.mainWindow(), store.object(), report);
    } else if (onboarding.firstRun()) {
        ReaderShareContext::install();
    }
    DesktopWiring desktop(application, core.router, windows, store, appLock, core.searchIndex, defaults);
    desktop.addTrayIcon(application, windows, corvane, core.showUnread);

    core.delegate.applicationDidFinishLaunching();

    instance.setHandlers({
        .open = [&core](const QStringList& urls) { core.delegate.openURLs(urls); },
        .activate = [&windows] { windows.openMain(); },
        .continueActivity = [&core](const QString& type, const QVariantMap& info) {
            return core.delegate.continueUserActivity(type, info);
        },
        .activateAction =
            [&core, &store](const QString& action, const QVariantList& parameter, const QString& caller) {
                desktopAction(core, store, action, parameter, caller);
            },
    });
    if (!launchLinks.isEmpty()) core.delegate.openURLs(launchLinks);

    const int status = QApplication::exec();
    ComposeDraftOpener::set({});
    windows.closeAll();
    return status;
}

}  // namespace corvane
