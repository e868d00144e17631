// Opening a compose window for a reply in a 50-message thread, as the app does it: the reply's
// fields with the whole thread quoted become a draft and the window's model, the window is built
// from its QML, shown and activated, and the time ends once it has drawn its first frame and an
// item holds the keyboard focus, so the next key lands in the window (target: median within
// 150 ms).
#include <benchmark/benchmark.h>

#include <asio/thread_pool.hpp>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include <QDBusConnection>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QVariantMap>

#include "BenchAppStore.h"
#include "Kit/core/TandrelThemeStore.h"
#include "Kit/qt/DesktopAppearance.h"
#include "Kit/qt/KitTheme.h"
#include "Kit/qt/QtMainContext.h"
#include "Support/Uuid.h"
#include "Writing/qt/ComposeWindowModel.h"

namespace {

using namespace corvane;

// The body of a reply to the last of `count` messages, each quoting the one before, as the reply
// command builds it: every line of the original behind "> ".
QString threadReplyBody(int count) {
    QString original;
    for (int i = 1; i <= count; ++i) {
        QString message = QStringLiteral("Message %1 of the thread: the figures for week %1 look right to me, "
                                         "but the totals in the second table still need a look before Friday.\n"
                                         "Thanks, and talk soon.\n")
                              .arg(i);
        if (!original.isEmpty()) {
            QStringList lines = original.split(u'\n');
            for (auto& line : lines) line.prepend(QStringLiteral("> "));
            message += QStringLiteral("\nOn Monday, someone wrote:\n") + lines.join(u'\n');
        }
        original = message;
    }
    QStringList lines = original.split(u'\n');
    for (auto& line : lines) line.prepend(QStringLiteral("> "));
    return QStringLiteral("\n\n") + lines.join(u'\n');
}

void BM_OpenReplyWindowIn50MessageThread(benchmark::State& state) {
    // One application for the process: the benchmark runs this function once per repetition.
    static int argc = 1;
    static char name[] = "bench_compose_window";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QGuiApplication(argc, argv);
    }
    QObject receiver;

    const auto root = std::filesystem::temp_directory_path() / ("corvane-compose-bench-" + Uuid::random().string());
    QtMainContext main(&receiver);
    asio::thread_pool background(2);
    MailAccount account;
    account.id = Uuid::random();
    account.email = "ann@example.test";
    account.imap = ServerSettings{"127.0.0.1", 1, ConnectionSecurity::tls};
    account.smtp = ServerSettings{"127.0.0.1", 1, ConnectionSecurity::tls};
    auto store = bench::makeAppStore(root, {account}, "secret", main.get_executor(), background.get_executor());

    DefaultsDomain defaults(root / "Theme.json");
    TandrelThemeStore themes(defaults);
    DesktopAppearance desktop{QDBusConnection(QStringLiteral("no-bus"))};
    KitTheme theme(themes, desktop);
    QQmlEngine engine;
    KitTheme::install(engine, theme);
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/corvane/qml/ComposeWindow.qml")));

    const QVariantMap fields{{"to", "Bob <bob@example.test>"},
                             {"subject", "Re: The figures for the quarter"},
                             {"body", threadReplyBody(50)},
                             {"inReplyTo", "<m50@example.test>"},
                             {"accountID", QString::fromStdString(account.id.string())}};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto* model = new ComposeWindowModel({.store = store, .journal = nullptr, .openSettings = {}, .chooseFiles = {}},
                                             ComposeWindowModel::draftFromFields(*store, fields), {});
        auto* window = qobject_cast<QQuickWindow*>(component.createWithInitialProperties({{"compose", QVariant::fromValue(model)}}));
        if (!window) {
            state.SkipWithError(component.errorString().toStdString().c_str());
            break;
        }
        model->setParent(window);
        bool drawn = false;
        QObject::connect(window, &QQuickWindow::frameSwapped, window, [&drawn] { drawn = true; });
        window->show();
        window->requestActivate();
        QDeadlineTimer limit(10000);
        while (!(drawn && window->activeFocusItem()) && !limit.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const auto took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(std::chrono::duration<double>(took).count());
        window->close();
        delete window;
        QCoreApplication::processEvents();
    }
    store.reset();
    background.stop();
    background.join();
    main.close();
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}
BENCHMARK(BM_OpenReplyWindowIn50MessageThread)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
