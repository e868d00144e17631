// The message list window's three costs at 100,000 messages (the unified inbox of two accounts
// holding realistic mail): a new message arriving, until the list's lines hold it, in main-thread CPU time
// (the base stage of a large list runs on the background pool; target 10 ms); switching the inbox
// tab and the quick filter, until the lines are republished (target 50 ms); and scrolling the
// list at full speed in a window (a window's height on every animation tick, as dragging the scroll
// bar does), each frame's time taken from the window's frameSwapped signal as the render thread
// emits it (targets: p95 within 16.7 ms, no frame over 50 ms). Each scroll round is followed by
// one of a bare two-line list of the same messages in a window of its own (bare_list_p95_ms,
// bare_list_worst_ms): the floor the display itself sets, since under Xvfb frames are paced by a
// timer and even that list's p95 stays above 16.7 ms; what our list costs is its distance from it.
// CORVANE_SCROLL_CHAINED=1 moves the list only once each frame has been swapped instead (the main
// thread and the renderer then never overlap). The scroll needs an X display (run it under
// xvfb-run); without one it is skipped. Each reports the median of its rounds.
#include <benchmark/benchmark.h>

#include <asio/thread_pool.hpp>

#include <pthread.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include <QAbstractListModel>
#include <QDBusConnection>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPropertyAnimation>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include "Accounts/AccountStore.h"
#include "Kit/core/TandrelThemeStore.h"
#include "Kit/qt/DesktopAppearance.h"
#include "Kit/qt/KitTheme.h"
#include "Kit/qt/QtMainContext.h"
#include "Kit/qt/StoreObject.h"
#include "List/core/ListItem.h"
#include "Kit/core/ListStyleMetrics.h"
#include "List/qt/ListRowsModel.h"
#include "List/qt/MessageListController.h"
#include "ListBench.h"
#include "MailStore/core/MailStore.h"
#include "OfflineSession.h"
#include "Platform/DefaultsDomain.h"
#include "RealisticMail.h"
#include "Store/MailboxSyncWrite.h"
#include "Store/MessageLibrary.h"
#include "Support/Clock.h"

namespace corvane {
namespace {

double threadSeconds(clockid_t thread = CLOCK_THREAD_CPUTIME_ID) {
    timespec now{};
    clock_gettime(thread, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

using bench::ListBench;

ListBench& bench() {
    static ListBench instance;
    return instance;
}

// `screening`: the Screener is in use and reads the accounts' inbox lists, which a sync changes
// along with the listed inbox on every new message.
void timeNewMessage(benchmark::State& state, bool screening) {
    auto& b = bench();
    // Without tabs, so the new message tops the list whichever tab it would sort into.
    b.store->setSplitInbox(false);
    std::map<Uuid, std::vector<MessageSummary>> inboxes;
    if (screening) {
        for (const auto& message : b.messages) inboxes[*message.accountID].push_back(message);
        for (auto& [account, list] : inboxes) b.store->setInboxLists(account, list);
    }
    b.settle();
    state.counters["screening"] = screening && b.store->screenerCorpusNeeded();
    std::vector<double> copying;
    for (auto _ : state) {
        std::string id;
        const double copyStarted = threadSeconds();
        auto inbox = b.withNewMessage(id);
        std::vector<MessageSummary> accountInbox;
        if (screening) {
            auto& list = inboxes[b.accounts[0].id];
            list.insert(list.begin(), b.messages.front());
            accountInbox = list;
        }
        copying.push_back((threadSeconds() - copyStarted) * 1000);
        const double started = threadSeconds();
        if (screening) b.store->setInboxLists(b.accounts[0].id, std::move(accountInbox));
        b.store->setMessages(std::move(inbox));
        // The main thread sleeps in the event loop while the background works (a timer wakes it
        // now and then), so its CPU time is the list's work, not the wait's.
        QDeadlineTimer limit(30'000);
        QTimer wake;
        wake.start(20);
        while (b.topID() != id && !limit.hasExpired()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        wake.stop();
        state.SetIterationTime(threadSeconds() - started);
        if (b.topID() != id) {
            std::fprintf(stderr, "top line %s, new message %s, at row %d of %d, computing %d\n", b.topID().c_str(), id.c_str(),
                         b.list->model().rowOf(id), b.rows(), int(b.store->listPipeline().computing()));
            const auto& rows = b.store->listRows();
            std::fprintf(stderr, "store %zu messages, rows all %zu, first %s, gen %lld\n", b.store->messages().size(), rows.all.size(),
                         rows.all.empty() ? "" : rows.all.front()->latest().id().c_str(), (long long)b.store->listPipeline().generation());
            state.SkipWithError("the new message never reached the list");
            break;
        }
    }
    state.counters["rows"] = b.rows();
    // The benchmark's own copy of the inbox, left out of the figure above.
    std::ranges::sort(copying);
    if (!copying.empty()) state.counters["bench_copy_ms"] = copying[copying.size() / 2];
    for (const auto& [account, list] : inboxes) b.store->forgetTriageEntries(account);
    b.store->setSplitInbox(true);
    b.settle();
}

void BM_NewMessageRepublishedInA100kInbox(benchmark::State& state) { timeNewMessage(state, false); }
void BM_NewMessageRepublishedWhileScreening(benchmark::State& state) { timeNewMessage(state, true); }
BENCHMARK(BM_NewMessageRepublishedInA100kInbox)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_NewMessageRepublishedWhileScreening)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// A tab or filter switch: the store's call until the lines are republished, wall time.
template <class Switch>
void timeSwitch(benchmark::State& state, Switch flip) {
    auto& b = bench();
    bool on = false;
    for (auto _ : state) {
        on = !on;
        const auto started = std::chrono::steady_clock::now();
        flip(*b.store, on);
        b.settle(false);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
        benchmark::DoNotOptimize(b.rows());
    }
    flip(*b.store, false);
    b.settle();
}

void BM_TabSwitchIn100kInbox(benchmark::State& state) {
    timeSwitch(state, [](MailStore& store, bool on) { store.selectInboxTab(on ? InboxTab::updates : InboxTab::primary); });
}
void BM_QuickFilterSwitchIn100kInbox(benchmark::State& state) {
    timeSwitch(state, [](MailStore& store, bool on) { store.setQuickFilter(on ? QuickFilter::unread : QuickFilter::all); });
}
BENCHMARK(BM_TabSwitchIn100kInbox)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_QuickFilterSwitchIn100kInbox)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3)->ReportAggregatesOnly(true);

// With CORVANE_LIST_GRABS=<folder>, the scroll first writes the list as drawn in every row
// density, with pills and chips and with marks instead, light and dark, at the top and deep in the
// inbox, so two builds' rows can be compared pixel by pixel. A few conversations are given a VIP
// sender, labels, a pile and the selection, so the rarer parts of a row are drawn too.
void grabRows(ListBench& b, KitTheme& theme, QQuickWindow& window, QQuickItem* listView,
              const QString& folder) {
    auto marked = b.messages;
    for (std::size_t i : {1u, 5u}) marked[i].labels = std::vector<std::string>{"Finance", "Travel"};
    b.store->setMessages(std::move(marked));
    b.settle();
    b.store->setVIP(b.messages[0].from.front().email, true);
    b.store->togglePile(PileKind::replyLater, MessageThread{{b.messages[3]}});
    b.settle();
    b.list->click(2, 0);
    const auto shown = [&](int ms) {
        QDeadlineTimer until(ms);
        while (!until.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            b.list->refresh();
        }
    };
    QDir().mkpath(folder);
    struct Style {
        const char* name;
        RowDensity density;
        bool extras;
    };
    for (const auto& style :
         {Style{"comfortable", RowDensity::comfortable, true}, Style{"standard", RowDensity::standard, true},
          Style{"compact", RowDensity::compact, true},
          Style{"comfortable-marks", RowDensity::comfortable, false},
          Style{"standard-marks", RowDensity::standard, false},
          Style{"compact-marks", RowDensity::compact, false}}) {
        ListStyleMetrics::writeRowDensity(*b.defaults, style.density);
        (void)b.defaults->set(ListStyleMetrics::pillsKey, style.extras);
        (void)b.defaults->set(ListStyleMetrics::attachmentChipsKey, style.extras);
        for (const char* mode : {"light", "dark"}) {
            theme.setMode(QString::fromLatin1(mode));
            for (const double y : {0.0, 400'000.0}) {
                listView->setProperty("contentY", y);
                shown(400);
                window.grabWindow().save(QStringLiteral("%1/%2-%3-%4.png")
                                             .arg(folder, QString::fromLatin1(style.name),
                                                  QString::fromLatin1(mode), y == 0 ? "top" : "deep"));
            }
        }
    }
    theme.setMode(QStringLiteral("light"));
    ListStyleMetrics::writeRowDensity(*b.defaults, RowDensity::comfortable);
    (void)b.defaults->set(ListStyleMetrics::pillsKey, true);
    (void)b.defaults->set(ListStyleMetrics::attachmentChipsKey, true);
    listView->setProperty("contentY", 0);
    shown(200);
}

// One round of full-speed scrolling: every frame moves the list on by a screenful, as a hard
// fling does; a frame's time is the span between two frameSwapped signals. Between frames the
// main thread sleeps in the event loop, so its CPU time per frame is the list's own work
// (bindings, layout, the scene graph's sync), apart from the rasteriser's.
struct ScrollRound {
    std::vector<double> frames;  // ms, sorted
    std::vector<double> busy;    // the main thread's ms per frame, sorted
    bool drawn = false;
    double p95() const { return frames[frames.size() * 95 / 100]; }
    double worst() const { return frames.back(); }
};

ScrollRound scrollRound(QQuickWindow& window, QQuickItem* listView) {
    ScrollRound round;
    auto& frames = round.frames;
    auto& busy = round.busy;
    QElapsedTimer clock;
    qint64 last = -1;
    double lastBusy = 0;
    const bool chained = qEnvironmentVariableIsSet("CORVANE_SCROLL_CHAINED");
    double step = 900;
    auto chainStep = [&] {
        const double contentY = listView->property("contentY").toDouble();
        const double bottom = listView->property("contentHeight").toDouble() - listView->height();
        if (contentY + step > bottom || contentY + step < 0) step = -step;
        listView->setProperty("contentY", contentY + step);
    };
    // Each swap is stamped where it happens, on the render thread; the main thread's processor time is
    // read through its clock from there.
    clockid_t mainThread{};
    pthread_getcpuclockid(pthread_self(), &mainThread);
    std::mutex stamps;
    const auto connection = QObject::connect(
        &window, &QQuickWindow::frameSwapped, &window,
        [&] {
            const std::scoped_lock lock(stamps);
            const qint64 now = clock.nsecsElapsed();
            const double nowBusy = threadSeconds(mainThread);
            if (last >= 0) {
                frames.push_back(static_cast<double>(now - last) / 1e6);
                busy.push_back((nowBusy - lastBusy) * 1000);
            }
            last = now;
            lastBusy = nowBusy;
            if (!chained) return;
            QMetaObject::invokeMethod(listView, [&] { chainStep(); });
        },
        Qt::DirectConnection);
    // A scroll at full speed moves a window's height on every animation tick, as a flick or a held
    // scroll does: the list advances on the GUI thread while the previous frame renders.
    QPropertyAnimation scroll(listView, "contentY");
    const double from = listView->property("contentY").toDouble();
    const double distance = 900.0 * 900;
    const double room = listView->property("contentHeight").toDouble() - listView->height() - from;
    scroll.setStartValue(from);
    scroll.setEndValue(room > distance ? from + distance : std::max(0.0, from - distance));
    scroll.setDuration(900 * 1000 / 60);
    // A loaded machine draws fewer than 900 frames in that time: the scroll then starts over
    // (one more fresh page) until the frames are counted.
    scroll.setLoopCount(-1);
    if (!chained) scroll.start();
    {
        const std::scoped_lock lock(stamps);
        clock.start();
    }
    listView->setProperty("contentY", listView->property("contentY").toDouble() + 1);
    window.requestUpdate();
    QDeadlineTimer limit(120'000);
    QTimer wake;
    wake.start(250);
    const auto counted = [&] {
        const std::scoped_lock lock(stamps);
        return frames.size();
    };
    while (counted() < 600 && !limit.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    wake.stop();
    scroll.stop();
    QObject::disconnect(connection);
    if (frames.size() < 600) {
        std::fprintf(stderr, "%zu frames in %.1f s\n", frames.size(),
                     static_cast<double>(clock.nsecsElapsed()) / 1e9);
        return round;
    }
    std::ranges::sort(frames);
    std::ranges::sort(busy);
    round.drawn = true;
    return round;
}

// The floor: a bare two-line list of the same messages, drawn the way our rows are (avatar
// circle, unread dot, sender, date, elided subject, two-line elided preview) but with none of
// their parts, from a model that hands out ready texts. Under Xvfb the frames are paced by a
// timer rather than by vsync, so even this list's p95 sits above 16.7 ms: our list is measured
// against it, in the same rounds, rather than against the target alone.
class BareRows final : public QAbstractListModel {
public:
    enum Role { sender = Qt::UserRole + 1, subject, snippet, dateText, unread };
    explicit BareRows(const std::vector<MessageSummary>& messages) {
        rows.reserve(messages.size());
        for (const auto& message : messages) {
            const auto date = QDateTime::fromSecsSinceEpoch(
                std::chrono::duration_cast<std::chrono::seconds>(message.date.time_since_epoch()).count());
            rows.push_back({QString::fromStdString(message.senderName()),
                            QString::fromStdString(message.subject),
                            QString::fromStdString(message.snippet).left(150),
                            date.toString(QStringLiteral("d MMM yyyy")), !message.isSeen()});
        }
    }
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(rows.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= rowCount()) return {};
        const auto& line = rows[static_cast<std::size_t>(index.row())];
        switch (role) {
            case sender:
                return line.sender;
            case subject:
                return line.subject;
            case snippet:
                return line.snippet;
            case dateText:
                return line.dateText;
            case unread:
                return line.unread;
            default:
                return {};
        }
    }
    QHash<int, QByteArray> roleNames() const override {
        return {{sender, "sender"},
                {subject, "subject"},
                {snippet, "snippet"},
                {dateText, "dateText"},
                {unread, "unread"}};
    }

private:
    struct Line {
        QString sender, subject, snippet, dateText;
        bool unread = false;
    };
    std::vector<Line> rows;
};

constexpr auto bareListQML = R"(
import QtQuick
Rectangle {
    color: "white"
    ListView {
        objectName: "list"
        anchors.fill: parent
        model: rows
        reuseItems: true
        delegate: Item {
            required property string sender
            required property string subject
            required property string snippet
            required property string dateText
            required property bool unread
            width: ListView.view.width
            height: col.implicitHeight + 20
            Rectangle { x: 15; y: 16; width: 8; height: 8; radius: 4; color: "#0a84ff"; visible: unread }
            Rectangle { x: 30; y: 10; width: 32; height: 32; radius: 16; color: "#8e8e93" }
            Rectangle { anchors.bottom: parent.bottom; x: 74; width: parent.width - 86; height: 1; color: "#e5e5ea" }
            Column {
                id: col
                x: 74; y: 10; width: parent.width - 86
                spacing: 1
                Item {
                    width: parent.width; height: name.height
                    Text { id: name; width: parent.width - date.width - 8; text: sender; font.pixelSize: 13; font.bold: unread; elide: Text.ElideRight }
                    Text { id: date; anchors.right: parent.right; text: dateText; font.pixelSize: 11; color: "#6e6e73" }
                }
                Text { width: parent.width; text: subject; font.pixelSize: 13; elide: Text.ElideRight; textFormat: Text.PlainText }
                Text { width: parent.width; text: snippet; font.pixelSize: 12; color: "#6e6e73"; wrapMode: Text.Wrap; maximumLineCount: 2; elide: Text.ElideRight; textFormat: Text.PlainText }
            }
        }
    }
}
)";

// A round of the bare list in a window of its own, the same size as ours.
ScrollRound bareListRound(const BareRows& rows) {
    QQmlEngine engine;
    engine.rootContext()->setContextProperty(QStringLiteral("rows"), const_cast<BareRows*>(&rows));
    QQmlComponent component(&engine);
    component.setData(bareListQML, QUrl(QStringLiteral("bare-rows.qml")));
    std::unique_ptr<QObject> built(component.create());
    auto* root = qobject_cast<QQuickItem*>(built.get());
    if (!root) {
        std::fprintf(stderr, "bare list: %s\n", qPrintable(component.errorString()));
        return {};
    }
    QQuickWindow window;
    window.resize(420, 900);
    root->setParentItem(window.contentItem());
    root->setSize(QSizeF(420, 900));
    auto* listView = root->findChild<QQuickItem*>(QStringLiteral("list"));
    window.show();
    ListBench::pump(300);
    auto round = scrollRound(window, listView);
    window.close();
    return round;
}

// The list view of the 100,000-message inbox in a 420x900 window, shown and filled, for `run`;
// the bench is skipped when it can't be.
void withShownList(benchmark::State& state,
                   const std::function<void(ListBench&, KitTheme&, QQuickWindow&, QQuickItem* view,
                                            QQuickItem* listView)>& run) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        state.SkipWithError("needs an X display: run under xvfb-run");
        return;
    }
    auto& b = bench();
    DefaultsDomain themeDefaults(b.root / "Theme.json");
    TandrelThemeStore themes(themeDefaults);
    DesktopAppearance desktop{QDBusConnection(QStringLiteral("no-bus"))};
    KitTheme theme(themes, desktop);
    QQmlEngine engine;
    KitTheme::install(engine, theme);
    MessageListController::registerType();
    StoreObject object(b.store);
    QQuickWindow window;
    window.resize(420, 900);
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/corvane/qml/MessageListView.qml")));
    std::unique_ptr<QObject> built(component.createWithInitialProperties({{"store", QVariant::fromValue<QObject*>(&object)}}));
    auto* view = qobject_cast<QQuickItem*>(built.get());
    if (!view) {
        state.SkipWithError(component.errorString().toStdString().c_str());
        return;
    }
    view->setParentItem(window.contentItem());
    view->setSize(QSizeF(420, 900));
    auto* listView = view->findChild<QQuickItem*>(QStringLiteral("messageList"));
    window.show();
    QDeadlineTimer ready(60'000);
    while ((!listView || listView->property("count").toInt() < 1000) && !ready.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (!listView || listView->property("count").toInt() < 1000) {
        state.SkipWithError("the list never filled");
        return;
    }
    run(b, theme, window, view, listView);
    window.close();
}

// Rounds of our list and of the bare one alternate; each reports its p95 and worst frame.
void BM_ScrollFramesIn100kInbox(benchmark::State& state) {
    static const BareRows bareRows(bench().messages);
    withShownList(
        state, [&](ListBench& b, KitTheme& theme, QQuickWindow& window, QQuickItem*, QQuickItem* listView) {
            if (const auto folder = qEnvironmentVariable("CORVANE_LIST_GRABS"); !folder.isEmpty())
                grabRows(b, theme, window, listView, folder);
            for (auto _ : state) {
                if (!window.isVisible()) {
                    window.show();
                    ListBench::pump(300);
                }
                const auto ours = scrollRound(window, listView);
                if (!ours.drawn) {
                    state.SkipWithError("the window stopped drawing");
                    return;
                }
                window.hide();
                const auto bare = bareListRound(bareRows);
                if (!bare.drawn) {
                    state.SkipWithError("the bare list's window stopped drawing");
                    return;
                }
                state.SetIterationTime(ours.p95() / 1000);
                state.counters["worst_frame_ms"] = ours.worst();
                state.counters["main_cpu_ms"] = ours.busy[ours.busy.size() / 2];
                state.counters["main_cpu_p95_ms"] = ours.busy[ours.busy.size() * 95 / 100];
                state.counters["bare_list_p95_ms"] = bare.p95();
                state.counters["bare_list_worst_ms"] = bare.worst();
                state.counters["bare_list_cpu_ms"] = bare.busy[bare.busy.size() / 2];
            }
            state.counters["rows"] = listView->property("count").toInt();
        });
}
BENCHMARK(BM_ScrollFramesIn100kInbox)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// A single key that moves the selection (the Down or Up arrow, J or K): the main thread's processor
// time from the list's step to the window's next swapped frame, which shows the list repainted
// with the new selection (target 16 ms). The median of 40 steps is the round's figure.
void BM_SingleKeyStepToRepaintedList(benchmark::State& state) {
    withShownList(state, [&](ListBench&, KitTheme&, QQuickWindow& window, QQuickItem* view, QQuickItem*) {
        auto* controller = view->findChild<MessageListController*>();
        if (!controller) {
            state.SkipWithError("the list has no controller");
            return;
        }
        // Counted on the main thread, so that the swap wakes its event loop.
        int swaps = 0;
        const auto connection = QObject::connect(
            &window, &QQuickWindow::frameSwapped, &window, [&] { ++swaps; }, Qt::QueuedConnection);
        std::vector<double> times;
        for (auto _ : state) {
            times.clear();
            for (int i = 0; i < 40; ++i) {
                ListBench::pump(40);
                const int before = swaps;
                const double started = threadSeconds();
                controller->step(i % 20 < 10 ? 1 : -1, false);
                QDeadlineTimer limit(2000);
                while (swaps == before && !limit.hasExpired())
                    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
                times.push_back((threadSeconds() - started) * 1000);
            }
            std::ranges::sort(times);
            state.SetIterationTime(times[times.size() / 2] / 1000);
            state.counters["p95_ms"] = times[times.size() * 95 / 100];
        }
        QObject::disconnect(connection);
    });
}
BENCHMARK(BM_SingleKeyStepToRepaintedList)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// A search typed into the 100,000-message inbox, a key every 90 ms as a quick typist types: from
// the last key (the field's text handed to the store, as the search field does) to the window's
// first frame that shows the search's results, wall time, the median of the rounds (target 200 ms;
// the store waits 120 ms of it before it searches). The accounts' message stores hold the same
// 100,000 messages, so the search finds what the person would.
void BM_TypedSearchToPaintedList(benchmark::State& state) {
    withShownList(state, [&](ListBench& b, KitTheme&, QQuickWindow& window, QQuickItem*, QQuickItem* listView) {
        b.fillLibrary();
        // A word the mail holds, typed letter by letter.
        const std::string word = bench::realistic::words()[7];
        const auto settled = [&](const std::string& text) {
            const auto& active = b.store->activeSearchQuery();
            return b.store->searchText() == text && b.store->serverResults() && active &&
                   *active == b.store->effectiveSearchQuery() && !b.store->listPipeline().computing() &&
                   !b.list->building();
        };
        int swaps = 0;
        const auto connection = QObject::connect(
            &window, &QQuickWindow::frameSwapped, &window, [&] { ++swaps; }, Qt::QueuedConnection);
        // The rows the finished search shows, from an untimed first round (which also reads the
        // message stores in).
        const auto typeWord = [&] {
            for (std::size_t i = 1; i <= word.size(); ++i) {
                b.store->setSearchText(word.substr(0, i));
                if (i < word.size()) ListBench::pump(90);
            }
        };
        const auto waitFor = [&](const std::function<bool()>& done, int ms) {
            QDeadlineTimer limit(ms);
            while (!done() && !limit.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
            return done();
        };
        typeWord();
        if (!waitFor([&] { return settled(word); }, 60'000)) {
            state.SkipWithError("the search never settled");
            return;
        }
        ListBench::pump(300);
        const int expected = listView->property("count").toInt();
        std::vector<double> times;
        for (auto _ : state) {
            times.clear();
            for (int round = 0; round < 9; ++round) {
                b.store->clearSearch();
                waitFor([&] { return !b.store->listPipeline().computing() && !b.list->building() && listView->property("count").toInt() > expected; }, 20'000);
                ListBench::pump(300);
                for (std::size_t i = 1; i < word.size(); ++i) {
                    b.store->setSearchText(word.substr(0, i));
                    ListBench::pump(90);
                }
                const auto started = std::chrono::steady_clock::now();
                b.store->setSearchText(word);
                if (!waitFor([&] { return settled(word) && listView->property("count").toInt() == expected; }, 20'000)) {
                    state.SkipWithError("the results never showed");
                    return;
                }
                // The next frame swapped shows them.
                const int before = swaps;
                window.requestUpdate();
                if (!waitFor([&] { return swaps > before; }, 5'000)) {
                    state.SkipWithError("the window stopped drawing");
                    return;
                }
                times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
            }
            std::ranges::sort(times);
            state.SetIterationTime(times[times.size() / 2] / 1000);
            state.counters["worst_ms"] = times.back();
        }
        state.counters["results"] = expected;
        QObject::disconnect(connection);
        b.store->clearSearch();
        b.settle();
    });
}
BENCHMARK(BM_TypedSearchToPaintedList)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace corvane

BENCHMARK_MAIN();
