// Settings › Rules with 500 rules: from the pane's creation to its first frame on screen
// (within 100 ms). Needs an X display: run under xvfb-run.
#include <benchmark/benchmark.h>

#include <asio/io_context.hpp>

#include <chrono>
#include <filesystem>
#include <memory>

#include <QDBusConnection>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>

#include "BenchAppStore.h"
#include "Kit/core/TandrelThemeStore.h"
#include "Kit/qt/DesktopAppearance.h"
#include "Kit/qt/KitTheme.h"
#include "Kit/qt/StoreObject.h"
#include "MailStore/core/MailOrganizer.h"
#include "Organizer/qt/RuleEditorModel.h"
#include "Organizer/qt/RulesSettingsModel.h"
#include "Settings/qt/SettingsWindowModel.h"
#include "Support/Uuid.h"

namespace corvane {
namespace {

// Setup happens once, outside the measured loop: the store, theme, engine and compiled component
// are shared by every iteration, while each iteration builds and destroys its own window. The
// reported time is the one handed to SetIterationTime, since the registration asks for manual
// time.
void BM_RulesSectionToFirstFrame(benchmark::State& state) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        state.SkipWithError("needs an X display: run under xvfb-run");
        return;
    }
    const auto root =
        std::filesystem::temp_directory_path() / ("corvane-rules-bench-" + Uuid::random().string());
    asio::io_context main;
    asio::io_context background;
    auto store = bench::makeAppStore(root, {}, "", main.get_executor(), background.get_executor());
    // A reference into the store's own organizer, so the rules pushed below are in place before
    // any pane reads them.
    auto& rules = store->organizer().rules.rules;
    const auto ruleCount = state.range(0);
    for (int index = 0; index < ruleCount; ++index) {
        MailRule rule = MailOrganizer::newRule("Rule " + std::to_string(index));
        rule.conditions.conditions[0].value = "sender" + std::to_string(index) + "@example.test";
        rule.actions = {RuleAction::archive(), RuleAction::markRead()};
        // Every third rule starts disabled: indices 0, 3, 6 and so on, which makes 167 disabled
        // and 333 enabled out of 500.
        rule.isEnabled = index % 3 != 0;
        rules.push_back(std::move(rule));
    }
    StoreObject object(store);
    DefaultsDomain themeDefaults(root / "Theme.json");
    TandrelThemeStore themes(themeDefaults);
    // No connection was opened under this name, so Qt returns a disconnected one and the desktop's
    // session bus plays no part in the timing.
    DesktopAppearance desktop{QDBusConnection(QStringLiteral("no-bus"))};
    KitTheme theme(themes, desktop);
    QQmlEngine engine;
    KitTheme::install(engine, theme);
    // QML resolves type names while compiling, so registration has to precede setData.
    RulesSettingsModel::registerType();
    RuleEditorModel::registerType();
    SettingsWindowModel settingsModel;
    engine.rootContext()->setContextProperty(QStringLiteral("settingsModel"), &settingsModel);
    QQmlComponent component(&engine);
    // Beside the views, so the pane's own file names resolve.
    component.setData(
        "import QtQuick\nimport QtQuick.Controls\nApplicationWindow {\n"
        "  property var store\n  width: 560; height: 800\n"
        "  Flickable { anchors.fill: parent; contentHeight: pane.implicitHeight\n"
        "    RulesSettingsSections { id: pane; width: parent.width } } }\n",
        QUrl(QStringLiteral("qrc:/corvane/qml/RulesSectionBench.qml")));
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        // Owns the whole window tree for one iteration; `window` below only borrows it. The tree
        // is destroyed at the end of the loop body, after the time was taken.
        std::unique_ptr<QObject> built(
            component.createWithInitialProperties({{"store", QVariant::fromValue<QObject*>(&object)}}));
        // Null both when creation failed and when the root is not a window.
        auto* window = qobject_cast<QQuickWindow*>(built.get());
        if (!window) {
            state.SkipWithError(component.errorString().toStdString().c_str());
            break;
        }
        bool drawn = false;
        // Connected before show() so the first swap can't be missed. Passing `window` as context
        // delivers a signal from the render thread through this thread's event loop, so `drawn`
        // needs no lock.
        QObject::connect(window, &QQuickWindow::frameSwapped, window, [&drawn] { drawn = true; });
        window->show();
        while (!drawn && timer.elapsed() < 10'000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // SetIterationTime takes seconds: 25,000,000 ns becomes 0.025, reported as 25 ms.
        const double elapsed = static_cast<double>(timer.nsecsElapsed()) / 1e9;
        if (!drawn) {
            state.SkipWithError("the pane never drew");
            break;
        }
        state.SetIterationTime(elapsed);
        window->close();
    }
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}
// With no rules too: what the window itself costs before any row.
BENCHMARK(BM_RulesSectionToFirstFrame)
    ->Arg(0)
    ->Arg(500)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
}  // namespace corvane

int main(int argc, char** argv) {
    // Must exist before any window, and takes Qt's own arguments out of argv before the benchmark
    // library parses the rest.
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
