// The message store at the size of a large mailbox: a 200-message sync write with its full-text
// rows (target under 20 ms, written back to back; then once more with idle time between the
// windows, the writer's idle merging of the index reported beside it), a page anywhere in a
// 100,000-message mailbox (under 5 ms), opening a store of 100,000 messages through the library
// (under 50 ms), and body indexing into it (at least 3,000 messages/s when bodies arrive while the
// writer is busy). The requests go through the stores' queues as the app's calls do. Real time is
// reported, with the CPU time of all the process's threads beside it (the work runs on the pool,
// not on the benchmark's thread).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <asio/co_spawn.hpp>
#include <asio/use_future.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Store/MessageLibrary.h"
#include "Store/SQLiteMessageStore.h"
#include "Support/ExecutorPool.h"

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

MessageSummary message(std::uint32_t uid, const std::string& mailbox) {
    MessageSummary m;
    m.uid = uid;
    m.mailbox = mailbox;
    m.subject = "Quarterly planning notes, part " + std::to_string(uid % 97) + " (draft for review)";
    m.from = {MailAddress("Sender " + std::to_string(uid % 211),
                          "sender" + std::to_string(uid % 211) + "@example.com")};
    m.to = {MailAddress("Recipient", "me@example.org"), MailAddress(std::nullopt, "team@example.org")};
    m.date = dateOf(uid);
    // Real Message-IDs are random text: new mail lands all over the Message-ID index.
    char id[64];
    std::snprintf(
        id, sizeof id, "<%016llx@mail.example.com>",
        static_cast<unsigned long long>(std::mt19937_64(std::hash<std::string>{}(mailbox) ^ uid)()));
    m.messageID = id;
    m.flags = uid % 4 ? std::vector<std::string>{"\\Seen"} : std::vector<std::string>{};
    m.size = 4000 + uid % 5000;
    m.snippet =
        "Hello team, here are the notes from today's meeting about the roadmap, the budget and "
        "the hiring plan for the next quarter. Please reply with comments by Friday.";
    if (uid % 10 == 0) m.attachmentNames = std::vector<std::string>{"notes-" + std::to_string(uid) + ".pdf"};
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

}  // namespace

BENCHMARK_MAIN();
