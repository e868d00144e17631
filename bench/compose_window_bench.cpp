// Opening a compose window for a reply in a 50-message thread, as the app does it: the reply's
// fields with the whole thread quoted become a draft and the window's model, the window is built
// from its QML, shown and activated, and the time ends once it has drawn its first frame and an
// item holds the keyboard focus, so the next key lands in the window (target: median within
// 150 ms).
//
// An autosave of a 1 MB rich draft: a key goes into the body, then the editor's flush on the main
// thread (the body read back into the draft; target: median within 50 ms), with the draft's body
// parts, which the store builds off the main thread for the save, as a counter. A keystroke in a window that
// holds a 100 MB attachment: the subject changes, the draft is journaled and the autosave rescheduled, and
// the attachment's bytes are never copied (the time stays in microseconds; the counter says whether the
// journal's copy still shares the window's buffer).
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
#include "Compose/RichDocument.h"
#include "Compose/RichPlainText.h"
#include "Kit/core/TandrelThemeStore.h"
#include "Kit/qt/DesktopAppearance.h"
#include "Kit/qt/KitTheme.h"
#include "Kit/qt/QtMainContext.h"
#include "MegabyteRichBody.h"
#include "Support/Uuid.h"
#include "Writing/core/ComposeView.h"
#include "Writing/core/DraftJournalStore.h"
#include "Writing/qt/ComposeEditorController.h"
#include "Writing/qt/ComposeWindowModel.h"
#include "Writing/qt/RecipientFieldModel.h"

namespace {

using namespace corvane;

// The body of a reply to the last of `count` messages, each quoting the one before, as the reply
// command builds it: every line of the original behind "> ".
QString threadReplyBody(int count) {
    QString original;
    for (int i = 1; i <= count; ++i) {
        QString message = QStringLiteral(
                              "Message %1 of the thread: the figures for week %1 look right to me, "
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

// The window's own QML types, as the app registers them at start.
void registerWritingTypes() {
    static const bool registered = [] {
        ComposeEditorController::registerType();
        RecipientFieldModel::registerType();
        return true;
    }();
    (void)registered;
}

// One application for the process: a benchmark function runs once per repetition.
void ensureApplication() {
    static int argc = 1;
    static char name[] = "bench_compose_window";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QGuiApplication(argc, argv);
    }
}

// The app around a compose window: the main loop, a store with one account, a journal, the theme
// and the window's component, gone again at the end.
struct ComposeBenchApp {
    QObject receiver;
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("corvane-compose-bench-" + Uuid::random().string());
    QtMainContext main{&receiver};
    asio::thread_pool background{2};
    MailAccount account;
    std::shared_ptr<MailStore> store;
    std::shared_ptr<DraftJournalStore> journal;
    std::unique_ptr<DefaultsDomain> defaults;
    std::unique_ptr<TandrelThemeStore> themes;
    std::unique_ptr<DesktopAppearance> desktop;
    std::unique_ptr<KitTheme> theme;
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQmlComponent> component;

    ComposeBenchApp() {
        ensureApplication();
        account.id = Uuid::random();
        account.email = "ann@example.test";
        account.imap = ServerSettings{"127.0.0.1", 1, ConnectionSecurity::tls};
        account.smtp = ServerSettings{"127.0.0.1", 1, ConnectionSecurity::tls};
        store =
            bench::makeAppStore(root, {account}, "secret", main.get_executor(), background.get_executor());
        journal = std::make_shared<DraftJournalStore>(root / "support" / "Drafts", background.get_executor(),
                                                      store->environment().clock);
        defaults = std::make_unique<DefaultsDomain>(root / "Theme.json");
        themes = std::make_unique<TandrelThemeStore>(*defaults);
        desktop = std::make_unique<DesktopAppearance>(QDBusConnection(QStringLiteral("no-bus")));
        theme = std::make_unique<KitTheme>(*themes, *desktop);
        engine = std::make_unique<QQmlEngine>();
        KitTheme::install(*engine, *theme);
        registerWritingTypes();
        component = std::make_unique<QQmlComponent>(
            engine.get(), QUrl(QStringLiteral("qrc:/corvane/qml/ComposeWindow.qml")));
    }
    ~ComposeBenchApp() {
        QCoreApplication::processEvents();
        journal->flush();
        store.reset();
        background.stop();
        background.join();
        main.close();
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
};

void BM_OpenReplyWindowIn50MessageThread(benchmark::State& state) {
    ComposeBenchApp app;
    QQmlComponent& component = *app.component;
    const auto& store = app.store;
    const auto& account = app.account;

    const QVariantMap fields{{"to", "Bob <bob@example.test>"},
                             {"subject", "Re: The figures for the quarter"},
                             {"body", threadReplyBody(50)},
                             {"inReplyTo", "<m50@example.test>"},
                             {"accountID", QString::fromStdString(account.id.string())}};
    // Qt 6.4 crashes building an object from a component that failed to load.
    if (component.isError()) state.SkipWithError(component.errorString().toStdString().c_str());
    for (auto _ : state) {
        if (component.isError()) break;
        const auto start = std::chrono::steady_clock::now();
        auto* model = new ComposeWindowModel(
            {.store = store, .journal = nullptr, .openSettings = {}, .chooseFiles = {}},
            ComposeWindowModel::draftFromFields(*store, fields), {});
        auto* window = qobject_cast<QQuickWindow*>(
            component.createWithInitialProperties({{"compose", QVariant::fromValue(model)}}));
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
}
BENCHMARK(BM_OpenReplyWindowIn50MessageThread)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A compose window of its own app, shown, for the two benchmarks below.
struct OpenComposeWindow : ComposeBenchApp {
    QQuickWindow* window = nullptr;
    ComposeWindowModel* model = nullptr;

    explicit OpenComposeWindow(ComposeDraft draft) {
        draft.accountID = account.id;
        model = new ComposeWindowModel(
            {.store = store, .journal = journal, .openSettings = {}, .chooseFiles = {}}, std::move(draft),
            {});
        if (component->isError()) throw std::runtime_error(component->errorString().toStdString());
        window = qobject_cast<QQuickWindow*>(
            component->createWithInitialProperties({{"compose", QVariant::fromValue(model)}}));
        if (!window) throw std::runtime_error(component->errorString().toStdString());
        model->setParent(window);
        window->show();
        QDeadlineTimer limit(10000);
        while (!window->isExposed() && !limit.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::processEvents();
    }
    ~OpenComposeWindow() {
        window->close();
        delete window;
    }
};

void BM_AutosaveFlushOfMegabyteRichDraft(benchmark::State& state) {
    ComposeDraft draft;
    draft.to = "Bob <bob@example.test>";
    draft.subject = "The notes";
    draft.format = ComposeFormat::rich;
    draft.rich = bench::megabyteRichBody();
    draft.body = RichPlainText::text(*draft.rich);
    OpenComposeWindow open(std::move(draft));
    ComposeEditorController& editor = open.model->editor();
    double partsSeconds = 0;
    for (auto _ : state) {
        // A key at the start of the body; the editor holds it back for its pause.
        editor.replaceText(0, 0, "x");
        const auto start = std::chrono::steady_clock::now();
        editor.flushPendingChange();
        const auto flushed = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(flushed - start).count());
        // What the store's save builds from the draft on its background executor.
        const auto parts = open.model->view().draft.bodyParts(false);
        benchmark::DoNotOptimize(parts.text.size());
        partsSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - flushed).count();
    }
    state.counters["bodyPartsOffMainMs"] =
        benchmark::Counter(1000 * partsSeconds / static_cast<double>(state.iterations()));
    state.counters["bodyBytes"] = static_cast<double>(open.model->view().draft.body.size());
}
BENCHMARK(BM_AutosaveFlushOfMegabyteRichDraft)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_KeystrokeWithHundredMegabyteAttachment(benchmark::State& state) {
    ComposeDraft draft;
    draft.to = "Bob <bob@example.test>";
    draft.subject = "The film";
    draft.format = ComposeFormat::plain;
    draft.body = "Here it is.";
    OpenComposeWindow open(std::move(draft));
    ComposeView& view = open.model->view();
    view.attachments.push_back(std::make_shared<const OutgoingAttachment>(
        Uuid::random(), "film.mov", "video/quicktime", std::string(100u * 1024 * 1024, 'f')));
    const char* const bytes = view.attachments.front()->data.data();
    QString subject = open.model->subject();
    for (auto _ : state) {
        subject += u'x';
        const auto start = std::chrono::steady_clock::now();
        open.model->setSubject(subject);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    open.journal->flush();
    // The saves the keystrokes made carry the window's buffer, never a copy of it.
    const auto all = view.allAttachments();
    state.counters["sharedBuffer"] = all.size() == 1 && all.front()->data.data() == bytes ? 1 : 0;
}
BENCHMARK(BM_KeystrokeWithHundredMegabyteAttachment)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(50)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
