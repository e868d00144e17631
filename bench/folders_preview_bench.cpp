// Folders and attachments, each reporting the median of its rounds: the move palette over 500
// folders, one keystroke to its new rows (main-thread CPU time; target 5 ms); the attachments
// browser with 2,000 attachments, from the view's creation to its first painted frame with the
// tiles loaded (target 200 ms); and QtPdf's part of an attachment preview's PDF, from the file to
// its first page rendered (the preview as a person sees it is bench_attachment_preview_open's).
#include <benchmark/benchmark.h>

#include <asio/thread_pool.hpp>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <QDBusConnection>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPdfDocument>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include "BenchAppStore.h"
#include "Kit/core/TandrelThemeStore.h"
#include "Kit/qt/DesktopAppearance.h"
#include "Kit/qt/KitTheme.h"
#include "Kit/qt/QtMainContext.h"
#include "Kit/qt/StoreObject.h"
#include "List/qt/MessageListController.h"
#include "MailStore/core/MailStore.h"
#include "MainWindow/qt/MovePalette.h"
#include "Platform/DefaultsDomain.h"
#include "Support/Uuid.h"
#include "pdf/TextPdf.h"

namespace corvane {
namespace {

// CPU time the calling thread has used, in seconds. Only the difference between two calls on the
// same thread means anything, and time the thread spends blocked or preempted isn't in it.
double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

void ensureApplication() {
    // QGuiApplication keeps a reference to argc and uses argv for as long as it lives, so these
    // are static rather than locals of the call.
    static int argc = 1;
    static char name[] = "bench_folders_preview";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance()) return;
    // The platform plugin is chosen while the application object is constructed, so the variable
    // has to be set before that. With a DISPLAY the benchmarks use the real screen.
    if (qEnvironmentVariableIsEmpty("DISPLAY")) qputenv("QT_QPA_PLATFORM", "offscreen");
    new QGuiApplication(argc, argv);
}

// A store with one offline account, the main loop and the theme, gone again at the end.
struct BenchApp {
    // Declared before main, which takes its address. Members are destroyed in reverse order, so
    // the receiver outlives the context that refers to it.
    QObject receiver;
    std::filesystem::path root = std::filesystem::temp_directory_path() / ("corvane-folders-bench-" + Uuid::random().string());
    QtMainContext main{&receiver};
    asio::thread_pool background{2};
    MailAccount account;
    std::shared_ptr<MailStore> store;
    std::unique_ptr<StoreObject> object;

    BenchApp() {
        ensureApplication();
        account.id = Uuid::random();
        account.email = "ann@example.test";
        // Both servers are on the loopback address, so a connection attempt doesn't leave the
        // machine.
        account.imap = ServerSettings{"127.0.0.1", 1, ConnectionSecurity::tls};
        account.smtp = ServerSettings{"127.0.0.1", 1, ConnectionSecurity::tls};
        store = bench::makeAppStore(root, {account}, "secret", main.get_executor(), background.get_executor());
        object = std::make_unique<StoreObject>(store);
    }
    // The order matters: queued events run while the store still exists, then the QML-facing
    // object goes before the benchmark's own reference to the store. The pool is joined before the
    // main context closes and the directory is deleted, so no background work is running by then.
    ~BenchApp() {
        QCoreApplication::processEvents();
        object.reset();
        store.reset();
        background.stop();
        background.join();
        main.close();
        // The overload taking an error code doesn't throw on a file system error, which would end
        // the program if it left a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    // The uid sets the identity and the age: uid 1 is a minute old, uid 2000 about 33 hours, so a
    // higher uid means an older message.
    MessageSummary message(std::uint32_t uid, const std::string& subject) const {
        MessageSummary summary;
        summary.uid = uid;
        summary.mailbox = "INBOX";
        summary.accountID = account.id;
        summary.subject = subject;
        summary.from = {MailAddress(std::string_view("Hana Holm"), "hana@example.test")};
        summary.messageID = "<m" + std::to_string(uid) + "@example.test>";
        summary.date = corvane::currentDate() - std::chrono::minutes(uid);
        return summary;
    }
};

void BM_MovePaletteKeystrokeOver500Folders(benchmark::State& state) {
    BenchApp app;
    std::vector<Mailbox> folders{Mailbox("INBOX", "/", {}, SpecialUse::inbox, 0, 10)};
    const char* areas[] = {"Clients", "Projects", "Travel", "Receipts", "Family", "Archive 2019", "Newsletters", "Team"};
    // INBOX is already in the list, so stopping at 501 leaves 500 folders. The remainder picks the
    // parent and the quotient the number and second word, which keeps paths distinct: i = 249
    // gives "Projects/2031 Team".
    for (int i = 0; folders.size() < 501; ++i)
        folders.emplace_back(std::string(areas[i % 8]) + "/" + std::to_string(2000 + i / 8) + " " + areas[(i / 8) % 8], "/",
                             std::vector<std::string>{}, std::nullopt, 0, 10);
    app.store->setMailboxes(app.account.id, folders);
    app.store->setSelectedMailbox(MailboxRef{app.account.id, "INBOX"});
    app.store->setMessages({app.message(1, "Where to file this")});
    app.store->setSelectedMessageID(app.store->messages()[0].id());
    // The move is requested once a message is selected and before the palette is built, which is
    // expected to be open straight away.
    app.store->requestMove(false);
    MovePalette palette(*app.object);
    // An error set before the loop keeps the loop from running, so perKey stays empty and both
    // counters report 0.
    if (!palette.shown()) state.SkipWithError("the palette didn't open");
    const QString typed = QStringLiteral("proj 2031 tra");
    std::vector<double> perKey;
    for (auto _ : state) {
        // Clearing the query is outside the timed part, so that each round types the text from the
        // start.
        palette.setQuery({});
        for (qsizetype length = 1; length <= typed.size(); ++length) {
            const double start = threadSeconds();
            palette.setQuery(typed.left(length));
            // Reading the rows belongs to the keystroke, so whatever work the palette does in
            // setQuery or in rows() is counted.
            benchmark::DoNotOptimize(palette.rows());
            perKey.push_back((threadSeconds() - start) * 1000);
        }
    }
    // 13 characters over 20 rounds give 260 samples. The median is the element at index 130, the
    // upper of the two middle ones, and the worst is the last.
    std::sort(perKey.begin(), perKey.end());
    state.counters["keystroke_ms_median"] = perKey.empty() ? 0 : perKey[perKey.size() / 2];
    state.counters["keystroke_ms_worst"] = perKey.empty() ? 0 : perKey.back();
}
// The Time column covers a whole round, clearing and all 13 keys; the time of one key is in the
// counters.
BENCHMARK(BM_MovePaletteKeystrokeOver500Folders)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_AttachmentsBrowserWith2000AttachmentsPainted(benchmark::State& state) {
    BenchApp app;
    std::vector<MessageSummary> messages;
    const char* names[] = {"report.pdf", "photo.jpg", "budget.xlsx", "slides.key", "notes.txt"};
    for (std::uint32_t uid = 1; uid <= 2000; ++uid) {
        auto summary = app.message(uid, "Files for week " + std::to_string(uid % 52));
        // One attachment per message makes 2,000 in all, the count the painting loop waits for.
        // Uid 7 gives "7 budget.xlsx".
        summary.attachmentNames = TextList(std::vector<std::string>{std::to_string(uid) + " " + names[uid % 5]});
        messages.push_back(std::move(summary));
    }
    app.store->setSelectedMailbox(MailboxRef{app.account.id, "INBOX"});
    app.store->setMessages(std::move(messages));
    // The theme's defaults live under the benchmark's own directory, which BenchApp deletes at the
    // end.
    DefaultsDomain defaults(app.root / "Theme.json");
    TandrelThemeStore themes(defaults);
    // No connection is registered under this name, so the object is a disconnected one and the
    // desktop's settings can't reach the benchmark over D-Bus.
    DesktopAppearance desktop(QDBusConnection(QStringLiteral("no-bus")));
    KitTheme theme(themes, desktop);
    QQmlEngine engine;
    // The kit and the list controller are registered before setData compiles the QML that imports
    // them.
    KitTheme::install(engine, theme);
    MessageListController::registerType();
    QQmlComponent component(&engine);
    // The Loader starts inactive, so the window can be shown and painted empty before the page
    // exists. The alias exposes the page to C++ once it is created.
    component.setData("import QtQuick\nimport Corvane.Kit\nWindow { id: root; width: 900; height: 700; property alias page: loader.item\n"
                      "  property var store\n  Loader { id: loader; anchors.fill: parent; active: false\n"
                      "    onLoaded: item.store = root.store; source: \"qrc:/corvane/qml/AttachmentsBrowserView.qml\" } }",
                      QUrl());
    if (component.isError()) state.SkipWithError(component.errorString().toStdString().c_str());
    std::vector<double> took;
    for (auto _ : state) {
        if (component.isError()) break;
        auto* window = qobject_cast<QQuickWindow*>(component.createWithInitialProperties(
            {{"store", QVariant::fromValue(static_cast<QObject*>(app.object.get()))}}));
        if (!window) break;
        window->show();
        // Waits up to 5 s for the empty window's first frame, which keeps window and graphics
        // set-up out of the figure.
        QDeadlineTimer ready(5000);
        bool drawn = false;
        // The window as context object makes the lambda run on the window's thread even when a
        // render thread emits the signal, so drawn needs no lock. Deleting the window ends the
        // connection before drawn goes out of scope.
        QObject::connect(window, &QQuickWindow::frameSwapped, window, [&drawn] { drawn = true; });
        while (!drawn && !ready.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // The Loader is the only item declared in the window, so it is the content item's first
        // child.
        auto* loader = window->contentItem()->childItems().value(0);
        const auto start = std::chrono::steady_clock::now();
        loader->setProperty("active", true);
        // Painted with the tiles: the page's model has loaded and a frame went out after that.
        QDeadlineTimer limit(10000);
        bool loaded = false;
        drawn = false;
        while (!limit.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
            const auto* page = window->property("page").value<QObject*>();
            if (!loaded && page) {
                // The model is recognised by its properties among the page's children: loaded is
                // true and count is 2000.
                for (auto* child : page->children())
                    if (child->property("loaded").toBool() && child->property("count").toInt() == 2000) loaded = true;
                // A frame swapped before the model was seen loaded may lack the tiles, so the flag
                // is cleared and only a later frame ends the wait.
                if (loaded) drawn = false;
            } else if (loaded && drawn) {
                break;
            }
        }
        took.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        window->close();
        delete window;
        // Handles what closing the window left in the queue, outside the timed part and before the
        // next window is made.
        QCoreApplication::processEvents();
    }
    // Seven rounds put the median at index 3.
    std::sort(took.begin(), took.end());
    state.counters["painted_ms_median"] = took.empty() ? 0 : took[took.size() / 2];
}
BENCHMARK(BM_AttachmentsBrowserWith2000AttachmentsPainted)->Unit(benchmark::kMillisecond)->Iterations(7);

void BM_PdfPreviewFirstPage(benchmark::State& state) {
    ensureApplication();
    // The random name keeps runs at the same time from writing to each other's file.
    const auto file = std::filesystem::temp_directory_path() / ("corvane-bench-" + Uuid::random().string() + ".pdf");
    {
        // The inner scope closes the stream, so the whole PDF is on disk before the first load.
        std::ofstream out(file, std::ios::binary);
        out << fixtures::textReportPdf(40);
    }
    std::vector<double> took;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // A new document each round means the file is opened and parsed again. It is destroyed
        // after the time is taken.
        QPdfDocument document;
        document.load(QString::fromStdString(file.string()));
        if (document.status() != QPdfDocument::Status::Ready) {
            state.SkipWithError("the PDF didn't load");
            break;
        }
        // The page at the preview window's width on a 2x screen.
        const QSizeF points = document.pagePointSize(0);
        // Scales to 1600 pixels wide and keeps the proportions: a page of 595 x 842 points would
        // become 1600 x 2264 pixels.
        const QSize pixels = (points * (1600.0 / points.width())).toSize();
        const QImage page = document.render(0, pixels);
        benchmark::DoNotOptimize(page.constBits());
        took.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(took.begin(), took.end());
    state.counters["first_page_ms_median"] = took.empty() ? 0 : took[took.size() / 2];
    // The break after a failed load leaves only the loop, so the file is removed then too.
    std::filesystem::remove(file);
}
BENCHMARK(BM_PdfPreviewFirstPage)->Unit(benchmark::kMillisecond)->Iterations(15);

}  // namespace
}  // namespace corvane

BENCHMARK_MAIN();
