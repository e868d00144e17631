// The message store at the size of a large mailbox, on realistic mail (RealisticMail: several
// recipients, list headers, long subjects, References chains, attachment names): a 200-message
// sync write with its full-text rows (target under 20 ms, written back to back; then once more
// with idle time between the windows, the writer's idle merging of the index reported beside
// it); the write latencies of a series of windows with pauses between them and of a long
// catch-up with 50 ms gaps, the index merged only by the store's own idle work (p95 under 20 ms
// in both); a page anywhere in a 100,000-message mailbox (under 5 ms); opening a store of 100,000
// messages through the library (under 50 ms); body indexing into it (at least 3,000 messages/s
// when bodies arrive while the writer is busy); and body indexing of parsed messages through
// the message library next to the same SQL batched directly, rounds alternated. The requests go
// through the stores' queues as the app's calls do. Real time is reported, with the CPU time of
// all the process's threads beside it (the work runs on the pool, not on the benchmark's thread).
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <asio/co_spawn.hpp>
#include <asio/use_future.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "MIME/ParsedMessage.h"
#include "Store/MessageLibrary.h"
#include "Store/SQLiteMessageStore.h"
#include "Support/ExecutorPool.h"
#include "RealisticMail.h"

namespace {

using namespace corvane;
namespace fs = std::filesystem;

constexpr std::uint32_t kMessages = 100'000;
constexpr std::int64_t kPageSize = 100;
const Uuid kAccount = *Uuid::parse("E621E1F8-C36C-495A-93FC-0C247A3E6E5F");

template <class T>
T await(ExecutorPool& pool, asio::awaitable<T> work) {
    return asio::co_spawn(pool.executor(), std::move(work), asio::use_future).get();
}

// Three messages share each date, so pages cut through runs of equal dates.
Date dateOf(std::uint32_t uid) { return dateFromSecondsSince1970(1'600'000'000.0 + (uid / 3) * 60.0); }

// Message `uid` of `mailbox` as a realistic mail's summary, dated by dateOf().
MessageSummary message(std::uint32_t uid, const std::string& mailbox) {
    MessageSummary m = bench::RealisticMail::make(static_cast<int>(uid) + static_cast<int>(std::hash<std::string>{}(mailbox) % 1000) * 100'000, false)
                           .summary(uid, mailbox);
    m.date = dateOf(uid);
    return m;
}

// One store of 100,000 messages in "INBOX", made once for all the benchmarks.
struct Fixture {
    Fixture() {
        std::string pattern = (fs::temp_directory_path() / "corvane-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        root = pattern;
        pool.start();
        auto opened = SQLiteMessageStore::open(kAccount, root / kAccount.string() / "messages.sqlite",
                                               StoreSchema::current(), pool.executor());
        if (!opened) std::abort();
        store = *opened;
        constexpr std::uint32_t kChunk = 10'000;
        for (std::uint32_t first = 1; first <= kMessages; first += kChunk) {
            MailboxSyncWrite write{"INBOX", 1, {}, 1, kMessages};
            for (std::uint32_t uid = first; uid < first + kChunk; ++uid)
                write.messages.push_back(message(uid, "INBOX"));
            // The window starts at the chunk, so the chunks stored before it stay.
            write.windowLowestUID = first;
            if (!await(pool, store->applySyncWrite(std::move(write)))) std::abort();
        }
        // A store in use keeps its index merged (idle steps) and its log short (automatic
        // checkpoints); start from there.
        await(pool, store->onQueue([](SQLiteDatabase& db) {
            SQLiteMessageStore::mergeIndex(db);
            db.execute("PRAGMA wal_checkpoint(TRUNCATE)");
        }));
    }
    ~Fixture() {
        await(pool, store->close());
        std::error_code error;
        fs::remove_all(root, error);
    }

    ExecutorPool pool{2};
    fs::path root;
    std::shared_ptr<SQLiteMessageStore> store;
};

Fixture& fixture() {
    static Fixture shared;
    return shared;
}

// The next 200 new messages of `mailbox`'s sync, from UID `next` on.
MailboxSyncWrite syncWindow(const std::string& mailbox, std::uint32_t& next) {
    MailboxSyncWrite write{mailbox, 1, {}, std::nullopt, 0};
    for (std::uint32_t i = 0; i < 200; ++i) write.messages.push_back(message(next + i, mailbox));
    write.serverCount = next + 199;
    next += 200;
    return write;
}

// Windows written back to back, the writer never idle between them: merging the index falls to
// FTS5's own merge of a level that overflows. Long enough to average that periodic work and the
// log checkpoints, which land on some writes only.
void BM_SyncWrite200(benchmark::State& state) {
    Fixture& f = fixture();
    std::uint32_t next = 1;
    for (auto _ : state) {
        state.PauseTiming();
        MailboxSyncWrite write = syncWindow("Sync", next);
        state.ResumeTiming();
        if (!await(f.pool, f.store->applySyncWrite(std::move(write)))) state.SkipWithError("write failed");
    }
}
BENCHMARK(BM_SyncWrite200)->MinTime(5)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

// A sync as it runs: each window's write, then the time the server takes for the next window, in
// which the writer merges the index. That idle merge is reported as idle_merge_ms a write.
void BM_SyncWrite200WithIdleTime(benchmark::State& state) {
    Fixture& f = fixture();
    std::uint32_t next = 1;
    double mergeMilliseconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        MailboxSyncWrite write = syncWindow("Paced", next);
        state.ResumeTiming();
        if (!await(f.pool, f.store->applySyncWrite(std::move(write)))) state.SkipWithError("write failed");
        state.PauseTiming();
        const auto idle = std::chrono::steady_clock::now();
        await(f.pool, f.store->onQueue([](SQLiteDatabase& db) { SQLiteMessageStore::mergeIndex(db); }));
        mergeMilliseconds +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - idle).count();
        state.ResumeTiming();
    }
    state.counters["idle_merge_ms"] =
        benchmark::Counter(mergeMilliseconds, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SyncWrite200WithIdleTime)
    ->MinTime(5)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The time the calling thread has spent waiting for a core since it started, in milliseconds (its
// run-queue time from /proc); 0 where that isn't available.
double runQueueMilliseconds() {
    std::ifstream schedstat("/proc/thread-self/schedstat");
    double running = 0;
    double waiting = 0;
    if (!(schedstat >> running >> waiting)) return 0;
    return waiting / 1e6;
}

// The write latencies of `windows` windows of 200 new messages, `gap` apart, with nothing but
// the store's own idle work between them: median, p90, p95 and the slowest, in milliseconds, and
// the p95 of each of the two waits a latency holds besides the write's work.
void writeSeries(benchmark::State& state, const std::string& mailbox, int windows, std::chrono::milliseconds gap) {
    Fixture& f = fixture();
    for (auto _ : state) {
        std::uint32_t next = 1;
        std::vector<MailboxSyncWrite> prepared;
        for (int i = 0; i < windows; ++i) prepared.push_back(syncWindow(mailbox, next));
        std::vector<double> latencies;
        // Rows each write changed, index pages among them: the work a write did, whatever the
        // machine's load (a write that merges the index changes hundreds more).
        std::vector<double> changes;
        const auto totalChanges = [&f] {
            return await(f.pool, f.store->onQueue([](SQLiteDatabase& db) { return db.totalChanges(); })).value_or(0);
        };
        // The writer thread's CPU time for each write: on a machine busy with other work the
        // latency mostly measures waiting for a core, this does not. Beside it what the latency
        // holds besides the work: the time the request waited on the writer queue (behind an idle
        // merge step, say) and the time the writer waited for a core while writing.
        std::vector<double> cpu;
        std::vector<double> queued;
        std::vector<double> waitedForCore;
        struct Spent {
            double cpu = 0;
            double queued = 0;
            double waitedForCore = 0;
        };
        for (MailboxSyncWrite& write : prepared) {
            const std::int64_t before = totalChanges();
            const auto start = std::chrono::steady_clock::now();
            // The request's own body on the writer queue, as applySyncWrite() runs it.
            auto written = await(f.pool, f.store->onQueue([&write, start](SQLiteDatabase& db) {
                Spent spent;
                spent.queued = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
                const double waitedBefore = runQueueMilliseconds();
                timespec begin{};
                timespec end{};
                ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &begin);
                SQLiteMessageStore::applySyncWrite(db, write);
                ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &end);
                spent.cpu = (end.tv_sec - begin.tv_sec) * 1e3 + (end.tv_nsec - begin.tv_nsec) / 1e6;
                spent.waitedForCore = runQueueMilliseconds() - waitedBefore;
                return spent;
            }));
            if (!written) state.SkipWithError("write failed");
            latencies.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            cpu.push_back(written.value_or(Spent{}).cpu);
            queued.push_back(written.value_or(Spent{}).queued);
            waitedForCore.push_back(written.value_or(Spent{}).waitedForCore);
            changes.push_back(static_cast<double>(totalChanges() - before));
            std::this_thread::sleep_for(gap);
        }
        const auto at = [](std::vector<double> values, double share) {
            std::sort(values.begin(), values.end());
            return values[std::min(values.size() - 1, static_cast<std::size_t>(share * values.size()))];
        };
        state.counters["p50_ms"] = at(latencies, 0.5);
        state.counters["p90_ms"] = at(latencies, 0.9);
        state.counters["p95_ms"] = at(latencies, 0.95);
        state.counters["p99_ms"] = at(latencies, 0.99);
        state.counters["max_ms"] = at(latencies, 1.0);
        // Which window was the slowest, and its CPU time: less than its latency by what it waited
        // for (the disk, a lock) rather than worked.
        const auto slowest = std::max_element(latencies.begin(), latencies.end()) - latencies.begin();
        state.counters["max_window"] = static_cast<double>(slowest);
        state.counters["max_window_cpu_ms"] = cpu[static_cast<std::size_t>(slowest)];
        state.counters["cpu_p50_ms"] = at(cpu, 0.5);
        state.counters["cpu_p95_ms"] = at(cpu, 0.95);
        state.counters["queued_p95_ms"] = at(queued, 0.95);
        state.counters["queued_max_ms"] = at(queued, 1.0);
        state.counters["core_wait_p95_ms"] = at(waitedForCore, 0.95);
        state.counters["core_wait_max_ms"] = at(waitedForCore, 1.0);
        state.counters["cpu_max_ms"] = at(cpu, 1.0);
        state.counters["rows_p50"] = at(changes, 0.5);
        state.counters["rows_p95"] = at(changes, 0.95);
        state.counters["rows_max"] = at(changes, 1.0);
    }
}

// Windows as a sync lands them when the server is slower than the store: half a second apart.
void BM_SyncWindowsWithPauses(benchmark::State& state) { writeSeries(state, "Pauses", 60, std::chrono::milliseconds(500)); }
BENCHMARK(BM_SyncWindowsWithPauses)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// A long catch-up: 200 windows (40,000 messages), the next one ready 50 ms after each write.
void BM_SyncCatchUpWith50msGaps(benchmark::State& state) { writeSeries(state, "CatchUp", 200, std::chrono::milliseconds(50)); }
BENCHMARK(BM_SyncCatchUpWith50msGaps)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// A sync that never lets the writer idle: 80 windows, each asked for as soon as the one before is
// written. No idle merge runs between them, so this shows what merging the index costs the writes.
void BM_SyncWindowsBackToBack(benchmark::State& state) { writeSeries(state, "BackToBack", 80, std::chrono::milliseconds(0)); }
BENCHMARK(BM_SyncWindowsBackToBack)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// A page of 100 starting `depth` messages into the mailbox.
void BM_Page(benchmark::State& state) {
    Fixture& f = fixture();
    const auto depth = static_cast<std::uint32_t>(state.range(0));
    std::optional<PageCursor> cursor;
    if (depth > 0) cursor = PageCursor(dateOf(kMessages - depth + 1), kMessages - depth + 1);
    for (auto _ : state) {
        auto page = await(f.pool, f.store->page("INBOX", cursor, kPageSize));
        if (!page || page->messages.empty()) state.SkipWithError("no page");
        benchmark::DoNotOptimize(page);
    }
}
BENCHMARK(BM_Page)
    ->Arg(0)
    ->Arg(50'000)
    ->Arg(kMessages - kPageSize)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The library's first use of the account: open, migration check, reader, legacy-import check.
void BM_OpenStore(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        auto library = MessageLibrary::create(f.root, f.pool.executor());
        state.ResumeTiming();
        auto store = await(f.pool, library->store(kAccount));
        benchmark::DoNotOptimize(store);
        state.PauseTiming();
        store.reset();
        await(f.pool, library->closeAllStores());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenStore)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

// A body of 30 to 70 words, as a short mail's text is.
std::string bodyText(std::uint32_t uid) {
    static const std::vector<std::string> kWords{
        "meeting", "budget",  "roadmap", "invoice",  "schedule", "review",   "hiring",  "travel",
        "project", "release", "deadline", "customer", "contract", "proposal", "summary", "update",
        "report",  "launch",  "feedback", "design",   "server",   "holiday",  "ticket",  "quarter"};
    std::mt19937 random(uid);
    std::string text;
    const std::uint32_t count = 30 + random() % 40;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (i > 0) text += ' ';
        text += kWords[random() % kWords.size()];
    }
    return text;
}

constexpr std::uint32_t kBodiesPerRound = 1000;
std::uint32_t nextBodyUID = 1;  // the INBOX messages whose bodies are not indexed yet

// Body indexing into the 100,000-message store, 1,000 bodies a round, each handed over as its own
// request. Arg 1: all of a round's requests are made at once, as bodies fetched while the writer
// is busy arrive (the writer takes those waiting into one transaction); arg 0: each request waits
// for the one before (one transaction each).
void BM_IndexBodies(benchmark::State& state) {
    Fixture& f = fixture();
    const bool atOnce = state.range(0) != 0;
    for (auto _ : state) {
        const std::uint32_t first = nextBodyUID;
        nextBodyUID += kBodiesPerRound;
        if (atOnce) {
            std::vector<std::future<std::expected<bool, StoreError>>> writes;
            writes.reserve(kBodiesPerRound);
            for (std::uint32_t uid = first; uid < first + kBodiesPerRound; ++uid)
                writes.push_back(asio::co_spawn(f.pool.executor(),
                                                f.store->indexBody(IndexedBody(bodyText(uid), {}), "INBOX", uid),
                                                asio::use_future));
            for (auto& write : writes)
                if (auto indexed = write.get(); !indexed || !*indexed) state.SkipWithError("body not indexed");
        } else {
            for (std::uint32_t uid = first; uid < first + kBodiesPerRound; ++uid) {
                auto indexed = await(f.pool, f.store->indexBody(IndexedBody(bodyText(uid), {}), "INBOX", uid));
                if (!indexed || !*indexed) state.SkipWithError("body not indexed");
            }
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kBodiesPerRound);
}
// Registered last: it fills the full-text bodies of the store the other benchmarks read.
BENCHMARK(BM_IndexBodies)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(5)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);


// Body indexing of parsed realistic messages through MessageLibrary::indexBodyIfNeeded (all of a
// round asked for at once, then waited for), next to the same bodies written directly by the
// same SQL in one transaction, rounds alternated, into a library store of 20,000 messages.
// Reports the median bodies/s of each side.
void BM_LibraryIndexBodiesAgainstDirectSQL(benchmark::State& state) {
    Fixture& f = fixture();
    constexpr int kRounds = 7;
    constexpr std::uint32_t kStored = 20'000;
    constexpr std::uint32_t kPerRound = 1'000;
    const Uuid account = *Uuid::parse("0B6E3E0A-6C1A-4E55-9C52-6B3A4A0F1D21");
    for (auto _ : state) {
        auto library = MessageLibrary::create(f.root, f.pool.executor());
        std::vector<MessageSummary> stored;
        for (std::uint32_t uid = 1; uid <= kStored; ++uid) {
            stored.push_back(message(uid, "Bodies"));
            if (stored.size() == 2'000) library->storeMessages(std::exchange(stored, {}), 1, account, "Bodies");
        }
        await(f.pool, library->waitForPendingWork(account));
        auto sqlite = std::dynamic_pointer_cast<SQLiteMessageStore>(await(f.pool, library->store(account)));
        if (!sqlite) {
            state.SkipWithError("no SQLite store");
            return;
        }
        std::vector<double> throughLibrary, direct;
        std::uint32_t next = 1;
        for (int round = 0; round < kRounds; ++round) {
            std::vector<std::shared_ptr<ParsedMessage>> parsed;
            for (std::uint32_t i = 0; i < 2 * kPerRound; ++i) {
                parsed.push_back(std::make_shared<ParsedMessage>(
                    bench::RealisticMail::make(static_cast<int>(next + i) + static_cast<int>(std::hash<std::string>{}("Bodies") % 1000) * 100'000).raw));
            }
            auto start = std::chrono::steady_clock::now();
            for (std::uint32_t i = 0; i < kPerRound; ++i) library->indexBodyIfNeeded(parsed[i], account, "Bodies", next + i);
            await(f.pool, library->waitForPendingWork(account));
            throughLibrary.push_back(kPerRound / std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());

            start = std::chrono::steady_clock::now();
            std::vector<IndexedBody> bodies;
            for (std::uint32_t i = kPerRound; i < 2 * kPerRound; ++i) bodies.emplace_back(*parsed[i]);
            const std::uint32_t first = next + kPerRound;
            auto written = await(f.pool, sqlite->onQueue([&bodies, first](SQLiteDatabase& db) {
                db.transaction([&] {
                    for (std::uint32_t i = 0; i < bodies.size(); ++i) {
                        const auto id = db.scalarInt("SELECT id FROM messages WHERE mailbox = ? AND uid = ?",
                                                     {std::string("Bodies"), first + i});
                        if (!id) continue;
                        std::string names;
                        for (const std::string& name : bodies[i].attachmentNames) names += (names.empty() ? "" : " ") + name;
                        db.run("UPDATE message_text SET body = ?, attachments = ? WHERE rowid = ?", {bodies[i].text, names, *id});
                        db.run("UPDATE messages SET body_indexed = 1 WHERE id = ?", {*id});
                    }
                });
            }));
            if (!written) state.SkipWithError("direct write failed");
            direct.push_back(kPerRound / std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            next += 2 * kPerRound;
        }
        await(f.pool, library->closeAllStores());
        std::sort(throughLibrary.begin(), throughLibrary.end());
        std::sort(direct.begin(), direct.end());
        state.counters["library_bodies_per_s"] = throughLibrary[kRounds / 2];
        state.counters["direct_bodies_per_s"] = direct[kRounds / 2];
    }
}
BENCHMARK(BM_LibraryIndexBodiesAgainstDirectSQL)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
