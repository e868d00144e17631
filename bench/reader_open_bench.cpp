// Opening a message in the reader as the app does it, to the first frame painted after the page
// has loaded: a real 200 KB newsletter (the sample newsletters repeated) rendered by the render
// cache, published to the reader's web engine and loaded by a locked-down web view (targets:
// median within 100 ms with the engine warm, within 700 ms including the engine's first start:
// the web view, and with it the engine, is made by the first open, as the reader makes it);
// and a plain-text message, which never starts the engine, set into the reader's text body
// (target: median within 30 ms).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QQuickWebEngineProfile>

#include "MIME/ParsedMessage.h"
#include "MailStore/core/OpenMessage.h"
#include "Reading/core/ReaderRenderer.h"
#include "Reading/qt/ReaderWebEngine.h"
#include "Trust/tests/NewsletterHTML.h"

namespace {

using namespace corvane;
using Clock = std::chrono::steady_clock;

std::string newsletterHTML(std::size_t bytes) {
    std::string html = "<html><body bgcolor=\"#F4F4F4\">";
    for (int round = 0; html.size() < bytes; ++round) {
        std::string block = testing::kShopNewsletter + testing::kSalesFollowUp + testing::kWritersDigest;
        for (auto at = block.find("week-42"); at != std::string::npos; at = block.find("week-42", at + 1))
            block.replace(at, 7, "week-" + std::to_string(round));
        html += block;
    }
    return html + "</body></html>";
}

OpenMessage openMessage(std::uint32_t uid, bool html) {
    OpenMessage message;
    message.summary.mailbox = "INBOX";
    message.summary.uid = uid;
    message.summary.messageID = "<bench" + std::to_string(uid) + "@example.test>";
    auto parsed = std::make_shared<ParsedMessage>();
    parsed->from = {MailAddress("Northwind Outfitters", "news@northwind-outfitters.example")};
    parsed->subject = "This week at Northwind";
    if (html)
        parsed->htmlBody = newsletterHTML(200 << 10);
    else
        parsed->textBody = std::string(4000, 'x').replace(0, 40, "Hello,\n\nThe figures for this week follow.\n");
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
    }

    template <typename Done>
    bool waitFor(Done done) {
        QDeadlineTimer deadline(20000);
        while (!done() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return done();
    }

    // Renders the message, publishes its page and waits for the first frame after it loaded.
    double openHTML(const OpenMessage& message) {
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
        return std::chrono::duration<double>(Clock::now() - start).count();
    }

    bool viewMade() const {
        return window->property("pageLoader").value<QObject*>()->property("active").toBool();
    }

    double openPlain(const OpenMessage& message) {
        const auto start = Clock::now();
        renderer->prepare({message}, {}, [](const OpenMessage&) { return std::optional<std::string>(); });
        auto* body = window->property("body").value<QObject*>();
        body->setProperty("text", QString::fromStdString(message.parsed->plainText()));
        window->update();
        const int before = frames;
        waitFor([&] { return frames > before; });
        return std::chrono::duration<double>(Clock::now() - start).count();
    }

    ReaderRenderer::Ports ports;
    std::unique_ptr<ReaderRenderer> renderer;
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
    int frames = 0;
};

QGuiApplication& application() {
    static int argc = 1;
    static char name[] = "bench_reader_open";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = [] {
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
        state.SetIterationTime(reader.openHTML(openMessage(nextUID++, true)));
    }
}

void BM_OpenNewsletterEngineWarm(benchmark::State& state) {
    auto& reader = scene();
    // Run alone, the engine still starts outside the figures.
    if (!reader.viewMade()) reader.openHTML(openMessage(nextUID++, true));
    for (auto _ : state) state.SetIterationTime(reader.openHTML(openMessage(nextUID++, true)));
}

void BM_OpenPlainText(benchmark::State& state) {
    auto& reader = scene();
    for (auto _ : state) state.SetIterationTime(reader.openPlain(openMessage(nextUID++, false)));
}

}  // namespace

BENCHMARK(BM_OpenNewsletterEngineFirstStart)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenNewsletterEngineWarm)->UseManualTime()->Iterations(1)->Repetitions(15)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenPlainText)->UseManualTime()->Iterations(1)->Repetitions(15)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
