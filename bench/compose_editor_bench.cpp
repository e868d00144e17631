// The compose body editor on a 1 MB rich body: the body converted into the editor's document and
// read back (each within 100 ms), and a key press in that body until the frame that shows the
// character is rendered (p95 within 16 ms; the software renderer of the offscreen platform, so a
// machine's GPU doesn't decide it). The body is mail-like: paragraphs of mixed runs, lists at
// three levels, quoted lines and a heading now and then.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTextDocument>

#include "Compose/RichDocument.h"
#include "MegabyteRichBody.h"
#include "Writing/qt/ComposeEditorController.h"
#include "Writing/qt/RichTextConversion.h"

namespace {

using namespace corvane;


const RichDocument& body() {
    static const RichDocument document = bench::megabyteRichBody();
    return document;
}

void BM_WriteMegabyteIntoEditor(benchmark::State& state) {
    for (auto _ : state) {
        QTextDocument document;
        RichTextConversion::write(document, body().blocks, {}, Qt::gray);
        benchmark::DoNotOptimize(document.characterCount());
    }
}
BENCHMARK(BM_WriteMegabyteIntoEditor)->Unit(benchmark::kMillisecond);

void BM_ReadMegabyteFromEditor(benchmark::State& state) {
    QTextDocument document;
    RichTextConversion::write(document, body().blocks, {}, Qt::gray);
    for (auto _ : state) {
        auto read = RichTextConversion::read(document, std::nullopt, {});
        benchmark::DoNotOptimize(read.blocks.size());
    }
}
BENCHMARK(BM_ReadMegabyteFromEditor)->Unit(benchmark::kMillisecond);

// One key press each: the event goes in, the loop runs until the window has rendered a frame
// after it. Reported as manual time per key and a p95 counter.
void BM_KeyToPaintInMegabyteBody(benchmark::State& state) {
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(R"(
import QtQuick
Window {
    width: 900; height: 700; visible: true
    property alias area: area
    Flickable {
        anchors.fill: parent
        clip: true
        contentHeight: area.contentHeight
        TextEdit { id: area; width: parent.width; focus: true; textFormat: TextEdit.PlainText; wrapMode: TextEdit.Wrap }
    }
})",
                      QUrl());
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(component.create()));
    if (!window) {
        state.SkipWithError(component.errorString().toStdString().c_str());
        return;
    }
    auto* area = window->property("area").value<QQuickItem*>();
    ComposeEditorController editor;
    editor.attach(area);
    editor.load(ComposeFormat::rich, "", body(), {});
    bool rendered = false;
    QObject::connect(window.get(), &QQuickWindow::frameSwapped, [&] { rendered = true; });
    window->requestActivate();
    auto settle = [&] {
        rendered = false;
        window->update();
        while (!rendered) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    };
    settle();
    std::vector<double> samples;
    for (auto _ : state) {
        QElapsedTimer timer;
        rendered = false;
        timer.start();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QCoreApplication::sendEvent(window.get(), &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QCoreApplication::sendEvent(window.get(), &release);
        while (!rendered) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 1);
        const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
        samples.push_back(seconds);
        state.SetIterationTime(seconds);
    }
    std::sort(samples.begin(), samples.end());
    if (!samples.empty())
        state.counters["p95_ms"] = samples[std::min(samples.size() - 1, samples.size() * 95 / 100)] * 1000;
}
BENCHMARK(BM_KeyToPaintInMegabyteBody)->UseManualTime()->Iterations(100)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
