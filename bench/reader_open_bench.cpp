// Opening a message in the reader as the app does it, timed two ways: to the first frame on screen
// that shows the message's first screen as it finally looks (watched from outside the toolkit by
// reading the X screen, the scrollbar left out), and to the first frame painted after the page's
// load event. A real 200 KB newsletter (the sample newsletters repeated) rendered by the render
// cache, published to the reader's web engine and loaded by a locked-down web view (targets:
// median within 100 ms with the engine warm, within 700 ms including the engine's first start:
// the web view, and with it the engine, is made by the first open, as the reader makes it);
// and a plain-text message, which never starts the engine, set into the reader's text body
// (target: median within 30 ms). Runs on an X server large enough for the 900x900 window:
//   xvfb-run -a -s "-screen 0 1280x1024x24" bench_reader_open
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QQuickWebEngineProfile>

#include "BenchNewsletter.h"
#include "MIME/ParsedMessage.h"
#include "MailStore/core/OpenMessage.h"
#include "Reading/core/ReaderRenderer.h"
#include "Reading/qt/ReaderWebEngine.h"

// After Qt: Xlib's macros clash with its names.
#include "ScreenWatcher.h"

namespace {

using namespace corvane;
using Clock = std::chrono::steady_clock;
using bench::ScreenWatcher;
// Where the page's scrollbar thumb settles last, left out of what is watched.
constexpr int scrollbarStrip = 20;

OpenMessage openMessage(std::uint32_t uid, bool html) {
    OpenMessage message;
    message.summary.mailbox = "INBOX";
    message.summary.uid = uid;
    message.summary.messageID = "<bench" + std::to_string(uid) + "@example.test>";
    auto parsed = std::make_shared<ParsedMessage>();
    parsed->from = {MailAddress("Northwind Outfitters", "news@northwind-outfitters.example")};
    parsed->subject = "This week at Northwind";
    if (html)
        parsed->htmlBody = bench::newsletterHTML(uid, 200 << 10);
    else
        parsed->textBody =
            "Message " + std::to_string(uid) + "\n" +
            std::string(4000, 'x').replace(0, 40, "Hello,\n\nThe figures for this week follow.\n");
    message.parsed = parsed;
    return message;
}

// The reader's page and text body in one window, as the reader pane holds them.
struct ReaderScene {
    ReaderScene() {
        ports.background = [](std::function<void()> work) { work(); };
        ports.main = [](std::function<void()> work) { work(); };
        ports.now = [] { return corvane::currentDate(); };
        renderer = std::make_unique<ReaderRenderer>(ports, std::vector<std::string>());
        QQmlComponent component(&engine);
        component.setData(R"(
import QtQuick
import QtWebEngine
Window {
    id: root
    width: 900; height: 900; visible: true
    property alias pageLoader: pageLoader
    property alias body: body
    property bool loaded: false
    property QtObject readerProfile
    Loader {
        id: pageLoader
        anchors.fill: parent
        active: false
        sourceComponent: WebEngineView {
            profile: root.readerProfile
            settings.javascriptEnabled: false
            settings.pluginsEnabled: false
            settings.autoLoadIconsForPage: false
            onLoadingChanged: function(info) { if (info.status === WebEngineView.LoadSucceededStatus) root.loaded = true }
        }
    }
    TextEdit { id: body; anchors.fill: parent; wrapMode: TextEdit.Wrap; readOnly: true }
}
)",
                          QUrl());
        window.reset(qobject_cast<QQuickWindow*>(component.create()));
        if (!window) qFatal("%s", qPrintable(component.errorString()));
        QObject::connect(window.get(), &QQuickWindow::frameSwapped, [this] { ++frames; });
        waitFor([this] { return frames > 0; });
        watcher = std::make_unique<ScreenWatcher>(window->winId(), std::nullopt, std::nullopt, scrollbarStrip);
    }

    template <typename Done>
    bool waitFor(Done done) {
        QDeadlineTimer deadline(20000);
        while (!done() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return done();
    }

    struct Opened {
        double seen = 0;       // to the first frame on screen that looks as the settled page does
        double loadEvent = 0;  // to the first frame the window swapped after the page's load event
    };

    // Lets the page finish whatever it still paints, then reads when its final look first showed.
    Opened settle(Clock::time_point start, double loadEvent) {
        QDeadlineTimer quiet(400);
        waitFor([&] { return quiet.hasExpired(); });
        return {std::chrono::duration<double>(watcher->settledSince() - start).count(), loadEvent};
    }

    // Renders the message, publishes its page and waits for the first frame after it loaded.
    Opened openHTML(const OpenMessage& message) {
        watcher->begin();
        const auto start = Clock::now();
        renderer->prepare({message}, {}, [](const OpenMessage&) { return std::optional<std::string>(); });
        const auto document = renderer->document(message, DarkMailMode::adapt, false);
        if (!document) qFatal("no document");
        auto* loader = window->property("pageLoader").value<QObject*>();
        if (!loader->property("active").toBool()) {
            window->setProperty(
                "readerProfile",
                QVariant::fromValue(static_cast<QObject*>(ReaderWebEngine::shared().profile())));
            loader->setProperty("active", true);
        }
        auto* page = loader->property("item").value<QObject*>();
        window->setProperty("loaded", false);
        page->setProperty("url", ReaderWebEngine::shared().publish(document->html, false));
        if (!waitFor([this] { return window->property("loaded").toBool(); })) qFatal("the page never loaded");
        const int before = frames;
        waitFor([&] { return frames > before; });
        return settle(start, std::chrono::duration<double>(Clock::now() - start).count());
    }

    bool viewMade() const {
        return window->property("pageLoader").value<QObject*>()->property("active").toBool();
    }

    Opened openPlain(const OpenMessage& message) {
        watcher->begin();
        const auto start = Clock::now();
        renderer->prepare({message}, {}, [](const OpenMessage&) { return std::optional<std::string>(); });
        auto* body = window->property("body").value<QObject*>();
        body->setProperty("text", QString::fromStdString(message.parsed->plainText()));
        window->update();
        const int before = frames;
        waitFor([&] { return frames > before; });
        return settle(start, std::chrono::duration<double>(Clock::now() - start).count());
    }

    ReaderRenderer::Ports ports;
    std::unique_ptr<ReaderRenderer> renderer;
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
    int frames = 0;
    std::unique_ptr<ScreenWatcher> watcher;
};

// The figure as seen is the benchmark's time; the load-event figure is kept beside it.
void record(benchmark::State& state, ReaderScene::Opened opened) {
    state.SetIterationTime(opened.seen);
    state.counters["load_event_ms"] = opened.loadEvent * 1000;
}

QGuiApplication& application() {
    static int argc = 1;
    static char name[] = "bench_reader_open";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = [] {
        // The screen is read through X.
        qputenv("QT_QPA_PLATFORM", "xcb");
        ReaderWebEngine::prepareBeforeApplication();
        return new QGuiApplication(argc, argv);
    }();
    return *app;
}

ReaderScene& scene() {
    application();
    static ReaderScene* made = new ReaderScene();
    return *made;
}

std::uint32_t nextUID = 1;

// The engine starts once per process: the first open of the process, alone.
void BM_OpenNewsletterEngineFirstStart(benchmark::State& state) {
    auto& reader = scene();
    for (auto _ : state) {
        if (reader.viewMade()) {
            state.SkipWithError("the engine starts once per process");
            break;
        }
        record(state, reader.openHTML(openMessage(nextUID++, true)));
    }
}

void BM_OpenNewsletterEngineWarm(benchmark::State& state) {
    auto& reader = scene();
    // Run alone, the engine still starts outside the figures.
    if (!reader.viewMade()) reader.openHTML(openMessage(nextUID++, true));
    for (auto _ : state) record(state, reader.openHTML(openMessage(nextUID++, true)));
}

void BM_OpenPlainText(benchmark::State& state) {
    auto& reader = scene();
    for (auto _ : state) record(state, reader.openPlain(openMessage(nextUID++, false)));
}

}  // namespace

BENCHMARK(BM_OpenNewsletterEngineFirstStart)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenNewsletterEngineWarm)->UseManualTime()->Iterations(1)->Repetitions(15)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenPlainText)->UseManualTime()->Iterations(1)->Repetitions(15)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
