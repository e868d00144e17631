// Local files of the account model: a JSON book and a cached mailbox of 10,000 entries each,
// loaded and saved whole, and the eviction plan over 100,000 cached bodies. Each should stay well
// under 100 ms on one core.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <asio/io_context.hpp>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Accounts/BodyAccessLog.h"
#include "Accounts/CacheEviction.h"
#include "Accounts/EvictionProtection.h"
#include "Accounts/LocalJSONStore.h"
#include "Accounts/MailCache.h"

namespace {

using namespace corvane;
namespace fs = std::filesystem;

// The literal is well formed, so the parsed value is dereferenced without a check. The same
// account keys the access log, the cached mailbox and the bodies of the eviction plan.
const Uuid kAccount = *Uuid::parse("E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
// A fixed start instead of the current time, so the generated dates are the same in each run.
const Date kEpoch = *iso8601::parse("2025-01-01T00:00:00Z");

// A scratch folder for one benchmark, removed afterwards.
class Scratch {
public:
    // mkdtemp replaces the trailing X characters in place, so it needs a writable string, and
    // path_ is taken only once the final name is known.
    Scratch() {
        std::string pattern = (fs::temp_directory_path() / "corvane-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        path_ = pattern;
    }
    // The error_code overload reports a failed removal instead of throwing, which a destructor
    // must not do. The benchmarks declare their Scratch first, so it is destroyed last, after the
    // store or cache that works inside it.
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// The access log is one of the books: 10,000 bodies opened at different times.
BodyAccessLog accessLog(int entries) {
    BodyAccessLog log;
    // The index is part of the key, so no two records share one and the log ends with exactly
    // `entries` of them, the count BM_BookLoad checks. Entry 3, for example, is INBOX body 3,
    // opened three seconds after kEpoch.
    for (int i = 0; i < entries; ++i)
        log.record(BodyKey{kAccount, i % 2 ? "INBOX" : "Archive/2024", static_cast<std::uint32_t>(i)},
                   kEpoch + std::chrono::seconds(i));
    return log;
}

// UIDs start at 1 and dates are a minute apart: index 2 becomes UID 3, dated two minutes after
// kEpoch.
CachedMailbox mailbox(int messages) {
    CachedMailbox cached{7, {}, kEpoch};
    cached.messages.reserve(static_cast<std::size_t>(messages));
    for (int i = 0; i < messages; ++i) {
        MessageSummary s;
        s.uid = static_cast<std::uint32_t>(i + 1);
        s.mailbox = "INBOX";
        s.subject = "Quarterly report " + std::to_string(i);
        s.from = {MailAddress("Ann Example", "ann@example.com")};
        s.to = {MailAddress("", "bob@example.org")};
        s.date = kEpoch + std::chrono::seconds(i * 60);
        s.messageID = "<" + std::to_string(i) + "@example.com>";
        s.flags = {"\\Seen"};
        s.size = 12'345;
        s.snippet = "Here are the figures for the last quarter, as promised in our call.";
        cached.messages.push_back(std::move(s));
    }
    return cached;
}

// The log is built ahead of the loop, so its cost stays out of the figure. The context only lends
// its executor and is not run here; what is timed is the save call up to its result.
void BM_BookSave(benchmark::State& state) {
    Scratch scratch;
    asio::io_context context;
    const LocalJSONStore<BodyAccessLog> store(scratch.path() / "BodyAccess.json", context.get_executor());
    const BodyAccessLog log = accessLog(10'000);
    for (auto _ : state)
        if (!store.save(log)) state.SkipWithError("save failed");
}
BENCHMARK(BM_BookSave)->Unit(benchmark::kMillisecond);

void BM_BookLoad(benchmark::State& state) {
    Scratch scratch;
    asio::io_context context;
    const LocalJSONStore<BodyAccessLog> store(scratch.path() / "BodyAccess.json", context.get_executor());
    if (!store.save(accessLog(10'000))) state.SkipWithError("save failed");
    // The one save above feeds all passes. The loaded log lives inside the loop body, so freeing
    // its entries counts towards the time as well.
    for (auto _ : state) {
        auto log = store.load();
        if (!log || log->opened.size() != 10'000) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(log);
    }
}
BENCHMARK(BM_BookLoad)->Unit(benchmark::kMillisecond);

void BM_MailboxSave(benchmark::State& state) {
    Scratch scratch;
    asio::io_context context;
    const auto cache = MailCache::create(scratch.path() / "Cache", context.get_executor());
    const CachedMailbox inbox = mailbox(10'000);
    // Each pass saves the same mailbox under the same account and name, so passes after the first
    // save over an existing entry.
    for (auto _ : state) cache->saveMessages(inbox, kAccount, "INBOX");
}
BENCHMARK(BM_MailboxSave)->Unit(benchmark::kMillisecond);

void BM_MailboxLoad(benchmark::State& state) {
    Scratch scratch;
    asio::io_context context;
    const auto cache = MailCache::create(scratch.path() / "Cache", context.get_executor());
    cache->saveMessages(mailbox(10'000), kAccount, "INBOX");
    for (auto _ : state) {
        auto loaded = cache->loadMessages(kAccount, "INBOX");
        // The count shows that the whole mailbox came back; an empty result from a save that
        // didn't take is reported here too.
        if (!loaded || loaded->messages.size() != 10'000) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(loaded);
    }
}
BENCHMARK(BM_MailboxLoad)->Unit(benchmark::kMillisecond);

// The plan as the storage controller makes it: last use from the access log, protection from a
// draft mailbox and a set of flagged bodies; 100,000 bodies over a 1 GB limit.
void BM_EvictionPlan(benchmark::State& state) {
    std::vector<CachedBody> bodies;
    bodies.reserve(100'000);
    BodyAccessLog log;
    EvictionProtection protection;
    protection.draftMailboxes.insert(EvictionProtection::mailboxToken(kAccount, "Drafts"));
    for (std::uint32_t i = 0; i < 100'000; ++i) {
        // The Drafts test comes first and wins: body 150 is a draft although it also divides by 3,
        // 51 goes to Archive and 52 to INBOX. That makes 2,000 drafts. Sizes cycle from 20,000 to
        // 26,000 bytes, about 2.3 GB in all.
        const std::string mailbox = i % 50 == 0 ? "Drafts" : (i % 3 ? "INBOX" : "Archive");
        // 7919 shares no factor with 100,000, so each second offset occurs once but out of index
        // order: body 1 gets 7,919 and body 13 gets 2,947. The largest product, about 792 million,
        // still fits in 32 bits.
        bodies.push_back(CachedBody{kAccount, mailbox, 1, i, 20'000 + (i % 7) * 1'000,
                                    kEpoch + std::chrono::seconds((i * 7919) % 100'000)});
        // A quarter of the bodies have a logged opening, later than any of the dates given above,
        // which end at offset 99,999.
        if (i % 4 == 0) log.record(bodies.back().key(), kEpoch + std::chrono::seconds(100'000 + i));
        if (i % 97 == 0) protection.keys.insert(bodies.back().key());
    }
    const std::int64_t limit = std::int64_t{1} << 30;
    const auto lastUsed = [&log](const CachedBody& body) { return CacheEviction::lastUsed(body, log); };
    const auto isProtected = [&protection](const CachedBody& body) { return protection.protects(body); };
    for (auto _ : state) {
        auto chosen = CacheEviction::plan(bodies, limit, lastUsed, isProtected);
        // The bodies total more than twice the limit, so an empty plan means the inputs or the
        // planner broke, and its time would say nothing.
        if (chosen.empty()) state.SkipWithError("nothing chosen");
        benchmark::DoNotOptimize(chosen);
    }
}
BENCHMARK(BM_EvictionPlan)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
