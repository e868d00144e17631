// Paging back through a 100,000-message inbox in the message list, headless: from the list's last
// conversation coming into view (the controller asks for older mail) to the next page of 300 in
// the list's lines. The mailbox is realistic mail (RealisticMail: replies in threads, list mail,
// attachments) held in the message store, as a sync leaves it; each page comes from there. Each
// round opens the inbox and pages back to 30,000 messages, timing every page; the figures are the
// median page around 300, 15,000 and 30,000 messages loaded, which should be the same (a page
// costs the same however much is loaded; target 500 ms). The median of the rounds counts. The
// unified case pages the unified inbox of two accounts holding the same 100,000 messages, two
// thirds in the first and a third in the second, so the two accounts' pages reach back unevenly;
// once with conversations and once with each message alone, and once with conversations and a
// message read before every page (the read is not timed, only the page after it).
//
//   bench_messagelist_paging [--benchmark_repetitions=n]
#include <benchmark/benchmark.h>

#include <asio/io_context.hpp>
#include <asio/thread_pool.hpp>

#include <QCoreApplication>
#include <QGuiApplication>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "CachedInbox.h"
#include "List/core/ListItems.h"
#include "List/qt/ListRowsModel.h"
#include "List/qt/MessageListController.h"
#include "MailStore/core/MailStore.h"
#include "OfflineSession.h"
#include "RealisticMail.h"
#include "Support/Clock.h"

namespace corvane {
namespace {

constexpr int messageCount = 100'000;

QCoreApplication& qtApp() {
    static int argc = 1;
    static char name[] = "bench_messagelist_paging";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QGuiApplication(argc, argv);
    }
    return *QCoreApplication::instance();
}

struct Bench {
    asio::io_context context;
    asio::thread_pool background{2};
    std::filesystem::path root;
    MailAccount account;
    std::optional<MailAccount> second;  // the unified case's other account
    MailboxRef shownRef;
    std::shared_ptr<MailStore> store;
    std::unique_ptr<MessageListController> list;

    explicit Bench(bool unified, bool conversations = true) {
        qtApp();
        root = std::filesystem::temp_directory_path() / ("corvane-paging-bench-" + Uuid::random().string());
        std::filesystem::create_directories(root);
        account = bench::writeBenchAccount(root);
        if (unified) {
            second = account;
            second->id = Uuid::random();
            second->email = "bench2@example.test";
            second->username = second->email;
            if (!AccountStore(root).save({account, *second})) throw std::runtime_error("couldn't write the account file");
        }
        shownRef = unified ? MailboxRef::allInboxes() : MailboxRef{account.id, "INBOX"};
        fillStore();

        store = MailStore::create(bench::offlineEnvironment(root, context.get_executor(), background.get_executor(),
                                                            std::make_shared<SystemClock>()));
        run(std::chrono::milliseconds(300));
        store->setConversationView(conversations);
        store->setSelectedMailbox(shownRef);
        list = std::make_unique<MessageListController>();
        list->setStore(store.get());
        runUntil([&] { return list->model().rowCount() > 0 && !store->listPipeline().computing(); });
    }
    ~Bench() {
        list.reset();
        store.reset();
        run(std::chrono::milliseconds(50));
        background.join();
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    // The inbox in the message store, as an earlier sync leaves it.
    void fillStore() {
        std::vector<MessageSummary> messages;
        messages.reserve(messageCount);
        std::vector<MessageSummary> others;
        for (int number = 1; number <= messageCount; ++number) {
            auto summary = bench::RealisticMail::make(number, false).summary(static_cast<std::uint32_t>(number), "INBOX");
            (second && number % 3 == 0 ? others : messages).push_back(std::move(summary));
        }
        const auto unread = [](const std::vector<MessageSummary>& list) { return static_cast<std::int64_t>(list.size() / 4); };
        if (second) bench::storeInbox(root, second->id, std::move(others), unread(others));
        bench::storeInbox(root, account.id, std::move(messages), unread(messages));
    }

    void turn() {
        context.poll();
        QCoreApplication::processEvents();
        if (context.stopped()) context.restart();
    }
    void run(std::chrono::milliseconds span) {
        const auto until = std::chrono::steady_clock::now() + span;
        while (std::chrono::steady_clock::now() < until) {
            turn();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    template <class Condition>
    void runUntil(Condition done) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (!done() && std::chrono::steady_clock::now() < limit) turn();
    }

    // The inbox opened afresh, at least `loaded` messages listed, its lines built, nothing loading.
    void show(std::size_t loaded) {
        runUntil([&] { return !store->isLoadingOlder(); });
        store->setSelectedMailbox(std::nullopt);
        turn();
        store->setSelectedMailbox(shownRef);
        runUntil([&] { return store->messages().size() >= loaded && !store->isLoadingOlder(); });
        runUntil([&] { return !store->listPipeline().computing() && upToDate(); });
    }
    // The lines shown are those of the rows the store computed last. Counted, not spelt out: this
    // runs on every turn of the wait, and spelling out 30,000 lines there took milliseconds each
    // time, so the wait saw the page only once its own spelling had ended.
    bool upToDate() const {
        const auto rows = store->listPipeline().sharedRows();
        return !rows->rows.empty() &&
               static_cast<std::size_t>(list->model().rowCount()) == ListItems::lineCount(*rows, store->isLoadingOlder());
    }
    int lastRowShown() const {
        const auto& items = list->model().items();
        for (int row = static_cast<int>(items.size()) - 1; row >= 0; --row)
            if (items[static_cast<std::size_t>(row)].kind == ListItem::Kind::thread) return row;
        return -1;
    }
    // One page: the last conversation comes into view; until the page's messages are in the lines
    // (the rows the page brings are in the tab shown, or in others).
    double page() {
        const std::size_t before = store->messages().size();
        const auto started = std::chrono::steady_clock::now();
        const int last = lastRowShown();
        list->rowShown(last);
        // Scrolled on at once: one page is timed, not the pages a row left last would ask for.
        list->rowHidden(last);
        runUntil([&] {
            return store->messages().size() > before && !store->isLoadingOlder() &&
                   !store->listPipeline().computing() && upToDate();
        });
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    }
    // The newest unread message listed marked read, as opening it does; until its lines are built.
    void readOne() {
        for (const auto& message : store->messages())
            if (!message.isSeen()) {
                store->setFlag("\\Seen", true, {message.id()});
                break;
            }
        // The offline session's answer to the flag comes back at once.
        run(std::chrono::milliseconds(20));
        runUntil([&] { return !store->listPipeline().computing() && upToDate(); });
    }
};

Bench& bench() {
    static Bench instance(false);
    return instance;
}
Bench& unifiedBench() {
    static Bench instance(true);
    return instance;
}
Bench& unifiedAloneBench() {
    static Bench instance(true, false);
    return instance;
}

// Pages back from the newest 300 to 30,000 messages, timing every page; the figures are the
// medians of the pages around 300, 15,000 and 30,000 loaded.
void pageBack(benchmark::State& state, Bench& b, bool readingBetween = false) {
    std::vector<std::pair<std::size_t, double>> pages;
    for (auto _ : state) {
        b.show(300);
        double total = 0;
        while (b.store->messages().size() < 30'000) {
            if (readingBetween) b.readOne();
            const std::size_t loaded = b.store->messages().size();
            const double took = b.page();
            pages.emplace_back(loaded, took);
            total += took;
        }
        state.SetIterationTime(total);
    }
    const auto medianNear = [&](std::size_t loaded) {
        std::vector<double> near;
        for (const auto& [at, took] : pages)
            if (at + 3000 > loaded && at < loaded + 3000) near.push_back(took);
        if (near.empty()) return 0.0;
        std::ranges::sort(near);
        return near[near.size() / 2] * 1000;
    };
    state.counters["page_ms_at_300"] = medianNear(300);
    state.counters["page_ms_at_15000"] = medianNear(15'000);
    state.counters["page_ms_at_30000"] = medianNear(30'000);
}
void BM_PagingBack(benchmark::State& state) { pageBack(state, bench()); }
void BM_PagingBackUnified(benchmark::State& state) { pageBack(state, unifiedBench()); }
void BM_PagingBackUnifiedAlone(benchmark::State& state) { pageBack(state, unifiedAloneBench()); }
void BM_PagingBackUnifiedReading(benchmark::State& state) { pageBack(state, unifiedBench(), true); }
BENCHMARK(BM_PagingBackUnified)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_PagingBackUnifiedAlone)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_PagingBackUnifiedReading)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_PagingBack)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace corvane

BENCHMARK_MAIN();
