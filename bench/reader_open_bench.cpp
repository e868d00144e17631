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
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

namespace {

using namespace corvane;
using Clock = std::chrono::steady_clock;

// Reads the window's area of the screen over and over on its own X connection and keeps the
// moments its content changed, each with a hash of what was shown. The rightmost strip, where the
// page's scrollbar thumb settles last, is left out: the person reads the page, not the thumb.
class ScreenWatcher {
public:
    static constexpr int scrollbarStrip = 20;

    explicit ScreenWatcher(unsigned long window) {
        display_ = XOpenDisplay(nullptr);
        if (!display_) qFatal("the bench needs an X server (xvfb-run)");
        Window child = 0;
        XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x_, &y_, &child);
        XWindowAttributes attributes{};
        XGetWindowAttributes(display_, window, &attributes);
        // Read through shared memory: the X server copies the pixels without the socket, so the
        // watching takes little from the server the app draws through.
        if (!XShmQueryExtension(display_)) qFatal("the X server has no shared-memory images");
        const int screen = DefaultScreen(display_);
        image_ = XShmCreateImage(display_, DefaultVisual(display_, screen),
                                 unsigned(DefaultDepth(display_, screen)), ZPixmap, nullptr, &segment_,
                                 unsigned(attributes.width - scrollbarStrip), unsigned(attributes.height));
        segment_.shmid = shmget(
            IPC_PRIVATE, std::size_t(image_->bytes_per_line) * std::size_t(image_->height), IPC_CREAT | 0600);
        segment_.shmaddr = image_->data = static_cast<char*>(shmat(segment_.shmid, nullptr, 0));
        segment_.readOnly = False;
        XShmAttach(display_, &segment_);
        XSync(display_, False);
        shmctl(segment_.shmid, IPC_RMID, nullptr);
        thread_ = std::thread([this] { run(); });
    }
    ~ScreenWatcher() {
        stop_ = true;
        thread_.join();
        XShmDetach(display_, &segment_);
        XDestroyImage(image_);
        shmdt(segment_.shmaddr);
        XCloseDisplay(display_);
    }

    // Forgets what was seen and starts noting changes from now on.
    void begin() {
        std::lock_guard lock(mutex_);
        changes_.clear();
        last_ = 0;
    }
    // The first moment the screen showed what it shows now.
    Clock::time_point settledSince() {
        std::vector<Change> seen;
        {
            std::lock_guard lock(mutex_);
            seen = changes_;
        }
        if (seen.empty()) qFatal("the screen was never read");
        const auto settled = seen.back().hash;
        for (const auto& change : seen)
            if (change.hash == settled) return change.at;
        return seen.back().at;
    }

private:
    struct Change {
        Clock::time_point at;
        std::uint64_t hash = 0;
    };

    std::uint64_t grab() {
        if (!XShmGetImage(display_, DefaultRootWindow(display_), image_, x_, y_, AllPlanes)) return 0;
        std::uint64_t hash = 1469598103934665603ULL;
        const auto rowWords = std::size_t(image_->width * image_->bits_per_pixel / 64);
        for (int y = 0; y < image_->height; ++y) {
            const auto* row = image_->data + std::ptrdiff_t(y) * image_->bytes_per_line;
            for (std::size_t i = 0; i < rowWords; ++i) {
                std::uint64_t word = 0;
                std::memcpy(&word, row + i * 8, 8);
                hash = (hash ^ word) * 1099511628211ULL;
            }
        }
        return hash;
    }

    void run() {
        while (!stop_) {
            const auto hash = grab();
            // The frame was on screen by the end of the read that saw it.
            const auto at = Clock::now();
            {
                std::lock_guard lock(mutex_);
                if (hash != last_) changes_.push_back({at, hash});
                last_ = hash;
            }
            // A breath for the X server between reads; the figures are read to about 1.5 ms.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    Display* display_ = nullptr;
    XImage* image_ = nullptr;
    XShmSegmentInfo segment_{};
    int x_ = 0, y_ = 0;
    std::thread thread_;
    std::atomic<bool> stop_ = false;
    std::mutex mutex_;
    std::vector<Change> changes_;
    std::uint64_t last_ = 0;
};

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
        ports.now = [] { return std::chrono::system_clock::now(); };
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
        watcher = std::make_unique<ScreenWatcher>(window->winId());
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
        page->setProperty("url", ReaderWebEngine::shared().publish(QString::fromStdString(document->html), false));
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
