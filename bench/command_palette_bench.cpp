// The command palette over its whole catalogue: a selected message, two accounts with 60 folders
// each (and, in the second run, 242 each: a catalogue of 524 entries), so every family of commands
// is offered (the selection's, its sender's, places, tabs, accounts, the folders, the app's
// switches). One keystroke (the field's text handed to the
// palette, as the field does) to the window's next frame with the ranked rows repainted, in the
// main thread's processor time (target 5 ms); "archive" typed and taken back letter by letter,
// the median of each round's keystrokes.
#include <benchmark/benchmark.h>

#include <asio/thread_pool.hpp>

#include <pthread.h>
#include <time.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <QDBusConnection>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include "BenchAppStore.h"
#include "Kit/core/TandrelThemeStore.h"
#include "Kit/qt/DesktopAppearance.h"
#include "Kit/qt/KitTheme.h"
#include "Kit/qt/QtMainContext.h"
#include "Kit/qt/StoreObject.h"
#include "MainWindow/qt/CommandPalette.h"
#include "MainWindow/qt/KeymapStore.h"
#include "MainWindow/qt/MainToolbar.h"
#include "RealisticMail.h"
#include "Support/Uuid.h"

namespace corvane {
namespace {

double paletteThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

void pumpPalette(int ms) {
    QDeadlineTimer until(ms);
    while (!until.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

void BM_PaletteKeystrokeToRepaintedRows(benchmark::State& state) {
    static int argc = 1;
    static char name[] = "bench_command_palette";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) {
        if (qEnvironmentVariableIsEmpty("DISPLAY")) qputenv("QT_QPA_PLATFORM", "offscreen");
        new QGuiApplication(argc, argv);
    }
    QObject receiver;
    QtMainContext main(&receiver);
    asio::thread_pool background(2);
    const auto root = std::filesystem::temp_directory_path() / ("corvane-palette-bench-" + Uuid::random().string());
    std::vector<MailAccount> accounts;
    for (const char* email : {"ann@example.test", "ann@work.example"}) {
        MailAccount account;
        account.id = Uuid::random();
        account.email = email;
        account.imap = ServerSettings{"127.0.0.1", 1, ConnectionSecurity::tls};
        account.smtp = ServerSettings{"127.0.0.1", 1, ConnectionSecurity::tls};
        accounts.push_back(account);
    }
    {
        auto store = bench::makeAppStore(root, accounts, "secret", main.get_executor(), background.get_executor());
        pumpPalette(200);
        for (const auto& account : accounts) {
            std::vector<Mailbox> folders{Mailbox("INBOX", "/", {}, SpecialUse::inbox, 0, 500),
                                         Mailbox("Archive", "/", {}, SpecialUse::archive, 0, 0),
                                         Mailbox("Junk", "/", {}, SpecialUse::junk, 0, 0),
                                         Mailbox("Trash", "/", {}, SpecialUse::trash, 0, 0)};
            for (int i = 0; i < state.range(0); ++i)
                folders.emplace_back("Projects/Client " + std::to_string(i), "/", std::vector<std::string>{},
                                     std::nullopt, 0, 10);
            store->setMailboxes(account.id, folders);
        }
        store->setSelectedMailbox(MailboxRef{accounts[0].id, "INBOX"});
        std::vector<MessageSummary> messages;
        for (int uid = 500; uid >= 1; --uid) {
            auto summary = bench::RealisticMail::make(uid, false).summary(static_cast<std::uint32_t>(uid), "INBOX");
            summary.accountID = accounts[0].id;
            messages.push_back(std::move(summary));
        }
        store->setMessages(messages);
        pumpPalette(100);
        store->setSelectedMessageID(messages.front().id());

        DefaultsDomain themeDefaults(root / "Theme.json");
        TandrelThemeStore themes(themeDefaults);
        DesktopAppearance desktop{QDBusConnection(QStringLiteral("no-bus"))};
        KitTheme theme(themes, desktop);
        QQmlEngine engine;
        KitTheme::install(engine, theme);
        StoreObject object(store);
        KeymapStore keymaps(store->environment().defaults);
        MainToolbar toolbar(object, keymaps, [](const QVariantMap&) {});
        CommandPalette palette(object, keymaps, toolbar, {});
        engine.rootContext()->setContextProperty(QStringLiteral("commandPalette"), &palette);
        store->changeRequests([](StoreRequests& requests) { requests.showCommandBar = true; });
        QQuickWindow window;
        window.resize(640, 560);
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/corvane/qml/CommandBarView.qml")));
        std::unique_ptr<QObject> built(component.create());
        auto* view = qobject_cast<QQuickItem*>(built.get());
        if (!view) {
            state.SkipWithError(component.errorString().toStdString().c_str());
            return;
        }
        view->setParentItem(window.contentItem());
        window.show();
        pumpPalette(400);
        int swaps = 0;
        const auto connection = QObject::connect(
            &window, &QQuickWindow::frameSwapped, &window, [&] { ++swaps; }, Qt::QueuedConnection);
        state.counters["catalogue"] = static_cast<double>(palette.entries().size());
        const std::string word = "archive";
        std::vector<std::string> texts;
        for (std::size_t i = 1; i <= word.size(); ++i) texts.push_back(word.substr(0, i));
        for (std::size_t i = word.size(); i-- > 0;) texts.push_back(word.substr(0, i));
        std::vector<double> times;
        for (auto _ : state) {
            times.clear();
            for (const auto& text : texts) {
                pumpPalette(30);
                const int before = swaps;
                const double started = paletteThreadSeconds();
                palette.setQuery(QString::fromStdString(text));
                QDeadlineTimer limit(2000);
                while (swaps == before && !limit.hasExpired())
                    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
                times.push_back((paletteThreadSeconds() - started) * 1000);
            }
            std::ranges::sort(times);
            state.SetIterationTime(times[times.size() / 2] / 1000);
            state.counters["p95_ms"] = times[times.size() * 95 / 100];
        }
        QObject::disconnect(connection);
        window.close();
        built.reset();
        store.reset();
    }
    background.stop();
    background.join();
    main.close();
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}
BENCHMARK(BM_PaletteKeystrokeToRepaintedRows)
    ->Arg(56)
    ->Arg(238)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace corvane

BENCHMARK_MAIN();
