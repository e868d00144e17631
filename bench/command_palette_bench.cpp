// The command palette over its whole catalogue: a selected message, two accounts with 241 folders
// each (a catalogue of about 524 entries), so every family of commands is offered (the
// selection's, its sender's, places, tabs, accounts, the folders, the app's switches). One
// keystroke (the field's text handed to the palette, as the field does) to the window's next frame
// with the ranked rows repainted, in the main thread's processor time (target: 5 ms at the 95th
// percentile), drawn as the app draws on this machine (Qt Quick's software renderer, on the main
// thread, where the only OpenGL is Mesa's rasteriser); "archive" typed and taken back letter by
// letter at a typist's pace, three times per app after one unmeasured pass. Each round is a
// process of its own; the figures are the median and the 95th percentile of every keystroke of
// every round, and the part of it spent in the palette's own call (ranking the catalogue and
// handing the rows to the view, which places the rows shown).
//
//   bench_command_palette [rounds] [reference program] [--load N] [--pace MS]
// With a reference (this bench built against main, say), both run each round, taking turns at
// going first. --load N keeps N threads busy for the whole run, so both see the same load; --pace
// sets the time between keystrokes (120 ms unless told).
#include <pthread.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <asio/thread_pool.hpp>

#include <QDBusConnection>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include "BenchAccounts.h"
#include "BenchAppStore.h"
#include "BenchMedian.h"
#include "Kit/core/TandrelThemeStore.h"
#include "Kit/qt/DesktopAppearance.h"
#include "Kit/qt/KitTheme.h"
#include "Kit/qt/QtMainContext.h"
#include "Kit/qt/StoreObject.h"
#include "MainWindow/qt/CommandPalette.h"
#include "MainWindow/qt/KeymapStore.h"
#include "MainWindow/qt/MainToolbar.h"
#include "MainWindow/qt/PaletteRowsModel.h"
#include "Reading/qt/ReaderWebEngine.h"
#include "RealisticMail.h"
#include "Support/Uuid.h"

namespace corvane {
namespace {

constexpr int foldersPerAccount = 241;
// Between keystrokes unless told, a brisk typist's pace (about 500 keys a minute): the palette
// finishes what it does after a keystroke's frame before the next key, as it does for a person
// typing.
constexpr int typistsPace = 120;

double threadMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

void pumpPalette(int ms) {
    QDeadlineTimer until(ms);
    while (!until.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The rows the list shows in sight that aren't the ranking's row at their place: a keystroke's
// frame must show its ranking, or the figure measures less than the work.
int staleRowsInSight(QQuickItem* view, CommandPalette& palette) {
    auto* list = view->findChild<QQuickItem*>(QStringLiteral("commandPaletteList"));
    auto* content = list ? list->property("contentItem").value<QQuickItem*>() : nullptr;
    if (!content || content->childItems().isEmpty()) return 0;
    const auto* model = qobject_cast<PaletteRowsModel*>(palette.rowModel());
    if (!model) return 0;
    const auto rows = model->rows();
    const double top = list->property("contentY").toDouble();
    const double bottom = top + list->height();
    int stale = 0;
    for (auto* row : content->childItems().first()->childItems()) {
        const QVariant id = row->property("rowID");
        if (!id.isValid() || !row->isVisible() || row->y() >= bottom || row->y() + row->height() <= top) continue;
        // Its place in the ranking; a view whose rows stand in the ranking's order has only its index.
        const QVariant ranked = row->property("rank");
        const int rank = (ranked.isValid() ? ranked : row->property("index")).toInt();
        const auto index = rank < 0 ? rows.size() : std::size_t(rank);
        if (index >= rows.size() || rows[index].id != id.toString() || rows[index].title != row->property("title").toString())
            ++stale;
    }
    return stale;
}

// One app's round: prints "catalogue N", then "keystroke <to the frame ms> <in the call ms> <stale
// rows in sight> <the text>" per measured keystroke.
int measureRound(int argc, char** argv, int measuredPasses, int pace) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ReaderWebEngine::prepareBeforeApplication();
    QGuiApplication app(argc, argv);
    ReaderWebEngine::keepGraphicsToTheApp();
    QObject receiver;
    QtMainContext main(&receiver);
    asio::thread_pool background(2);
    const auto root = std::filesystem::temp_directory_path() / ("corvane-palette-bench-" + Uuid::random().string());
    const ServerSettings nowhere{"127.0.0.1", 1, ConnectionSecurity::tls};
    const std::vector<MailAccount> accounts = bench::twoAccounts(nowhere, nowhere);
    int status = 0;
    {
        auto store = bench::makeAppStore(root, accounts, "secret", main.get_executor(), background.get_executor());
        pumpPalette(200);
        for (const auto& account : accounts) {
            std::vector<Mailbox> folders{Mailbox("INBOX", "/", {}, SpecialUse::inbox, 0, 500),
                                         Mailbox("Archive", "/", {}, SpecialUse::archive, 0, 0),
                                         Mailbox("Junk", "/", {}, SpecialUse::junk, 0, 0),
                                         Mailbox("Trash", "/", {}, SpecialUse::trash, 0, 0)};
            for (int i = 0; i < foldersPerAccount - 4; ++i)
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
            std::fprintf(stderr, "%s\n", component.errorString().toUtf8().constData());
            status = 1;
        } else {
            view->setParentItem(window.contentItem());
            window.show();
            pumpPalette(400);
            // The software renderer draws on this thread, so the frame's time is read as it is shown:
            // what the event loop runs after it is not the keystroke's.
            int swaps = 0;
            double swappedAt = 0;
            const auto connection = QObject::connect(
                &window, &QQuickWindow::frameSwapped, &window,
                [&] {
                    ++swaps;
                    swappedAt = threadMilliseconds();
                },
                Qt::DirectConnection);
            std::printf("catalogue %zu\n", palette.entries().size());
            const std::string word = "archive";
            std::vector<std::string> texts;
            for (std::size_t i = 1; i <= word.size(); ++i) texts.push_back(word.substr(0, i));
            for (std::size_t i = word.size(); i-- > 0;) texts.push_back(word.substr(0, i));
            for (int pass = 0; pass <= measuredPasses; ++pass)
                for (const auto& text : texts) {
                    pumpPalette(pace);
                    const int before = swaps;
                    const double started = threadMilliseconds();
                    palette.setQuery(QString::fromStdString(text));
                    const double called = threadMilliseconds();
                    QDeadlineTimer limit(2000);
                    while (swaps == before && !limit.hasExpired())
                        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
                    const double toFrame = swappedAt - started;
                    if (pass > 0)
                        std::printf("keystroke %.3f %.3f %d \"%s\"\n", toFrame, called - started,
                                    staleRowsInSight(view, palette), text.c_str());
                }
            QObject::disconnect(connection);
            window.close();
        }
        built.reset();
        store.reset();
    }
    background.stop();
    background.join();
    main.close();
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
    std::fflush(stdout);
    return status;
}

struct Side {
    std::string name;
    std::string program;
    std::vector<double> keystrokes;
    std::vector<double> calls;
    std::vector<double> roundMedians;
    std::string catalogue;
    int staleFrames = 0;  // keystrokes whose frame showed a row that isn't the ranking's
};

double percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0;
    std::ranges::sort(values);
    return values[std::min(values.size() - 1, static_cast<std::size_t>(fraction * static_cast<double>(values.size())))];
}

bool runRound(Side& side, int pace) {
    const std::string command = "'" + side.program + "' --round 3 " + std::to_string(pace);
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return false;
    std::vector<double> round;
    char line[256];
    while (std::fgets(line, sizeof line, pipe)) {
        double toFrame = 0;
        double inCall = 0;
        unsigned long entries = 0;
        int stale = 0;
        if (const int read = std::sscanf(line, "keystroke %lf %lf %d", &toFrame, &inCall, &stale); read >= 2) {
            round.push_back(toFrame);
            side.calls.push_back(inCall);
            if (read == 3 && stale > 0) ++side.staleFrames;
        } else if (std::sscanf(line, "catalogue %lu", &entries) == 1) {
            side.catalogue = std::to_string(entries);
        }
    }
    const int status = pclose(pipe);
    if (status != 0 || round.empty()) {
        std::fprintf(stderr, "%s: a round failed (status %d)\n", side.name.c_str(), status);
        return false;
    }
    side.keystrokes.insert(side.keystrokes.end(), round.begin(), round.end());
    side.roundMedians.push_back(bench::median(round));
    return true;
}

}  // namespace
}  // namespace corvane

int main(int argc, char** argv) {
    using namespace corvane;
    // A round of its own, with the number of measured passes (3 unless told: more to profile it).
    if (argc > 1 && std::strcmp(argv[1], "--round") == 0)
        return measureRound(argc, argv, argc > 2 ? std::max(1, std::atoi(argv[2])) : 3,
                            argc > 3 ? std::max(1, std::atoi(argv[3])) : typistsPace);
    std::vector<std::string> positional;
    int load = 0;
    int pace = typistsPace;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--load") == 0 && i + 1 < argc)
            load = std::max(0, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--pace") == 0 && i + 1 < argc)
            pace = std::max(1, std::atoi(argv[++i]));
        else
            positional.emplace_back(argv[i]);
    }
    const int rounds = !positional.empty() ? std::max(1, std::atoi(positional[0].c_str())) : 5;
    std::vector<Side> sides;
    sides.push_back({"this build", std::filesystem::canonical("/proc/self/exe").string(), {}, {}, {}, {}});
    if (positional.size() > 1) sides.push_back({"reference", positional[1], {}, {}, {}, {}});
    std::atomic<bool> busy{true};
    std::vector<std::thread> loaders;
    for (int i = 0; i < load; ++i)
        loaders.emplace_back([&busy] {
            while (busy.load(std::memory_order_relaxed)) {
            }
        });
    bool ok = true;
    for (int round = 0; round < rounds && ok; ++round)
        for (std::size_t i = 0; i < sides.size() && ok; ++i)
            ok = runRound(sides[(i + static_cast<std::size_t>(round)) % sides.size()], pace);
    busy = false;
    for (auto& loader : loaders) loader.join();
    if (!ok) return 1;
    for (const auto& side : sides)
        std::printf("%s, %d rounds, %zu keystrokes over %s entries, %d busy threads, %d ms between keys: keystroke to the repainted "
                    "rows median %.2f ms, p95 %.2f ms (target 5), worst %.2f ms; in the palette's call median %.2f "
                    "ms, p95 %.2f ms; median of the rounds' medians %.2f ms; frames showing a row not ranked there %d\n",
                    side.name.c_str(), rounds, side.keystrokes.size(), side.catalogue.c_str(), load, pace,
                    bench::median(side.keystrokes), percentile(side.keystrokes, 0.95),
                    *std::ranges::max_element(side.keystrokes), bench::median(side.calls),
                    percentile(side.calls, 0.95), bench::median(side.roundMedians), side.staleFrames);
    return 0;
}
