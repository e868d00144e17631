// The store's local search at 100,000 messages: from the end of the 0.12 s typing pause to the
// published results, for typed queries of the kinds the search benchmark asks (words, two words,
// from:, newer_than:, has:attachment, phrases), round after round; prints p50 and p95 per query
// and over all. Target: p95 <= 30 ms.
//
//   bench_mailstore_search [messages, default 100000] [rounds, default 10]
//
// The store runs on a main loop in virtual time, so the pause ends exactly when the clock is
// moved; the message stores run on a thread pool as in the app.
#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/use_future.hpp>
#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Accounts/AccountStore.h"
#include "Accounts/MailCache.h"
#include "MailStore/core/KeychainPort.h"
#include "PresetKeychain.h"
#include "MailStore/core/MailStore.h"
#include "Platform/DefaultsDomain.h"
#include "RealisticMail.h"
#include "Store/MailboxSyncWrite.h"
#include "Store/MessageLibrary.h"
#include "Support/Clock.h"
#include "Support/ExecutorPool.h"

namespace {

using namespace corvane;
using Stopwatch = std::chrono::steady_clock;

using bench::PresetKeychain;

// Writes the inbox, its messages and the account under root, and returns only after the stores are
// closed and the cache is flushed, so the store created later in main starts from finished files.
void fill(const std::filesystem::path& root, const MailAccount& account, int count) {
    ExecutorPool pool;
    pool.start();
    auto library = MessageLibrary::create(root / "Cache", pool.executor());
    auto cache = MailCache::create(root / "Cache", pool.executor());
    cache->saveMailboxes({Mailbox("INBOX", "/", {}, SpecialUse::inbox, 0, count)}, account.id);
    std::vector<MessageSummary> batch;
    for (int number = 1; number <= count; ++number) {
        batch.push_back(bench::RealisticMail::make(number, false).summary(static_cast<std::uint32_t>(number), "INBOX"));
        // Writes in batches of 1,000, plus whatever remains at the last number: 2,500 messages go
        // out as 1,000, 1,000 and 500.
        if (batch.size() == 1000 || number == count) {
            library->applySyncWrite(MailboxSyncWrite{"INBOX", 1, std::move(batch), std::nullopt, count}, account.id);
            // A moved-from vector is valid but its contents are unspecified; clearing it gives the
            // next batch a known empty start.
            batch.clear();
        }
    }
    // The captures are copies of the shared pointers, so library and cache stay alive as long as
    // the coroutine that closes them.
    auto close = [library, cache]() -> asio::awaitable<void> {
        auto closing = library->closeAllStores();
        co_await std::move(closing);
        auto flushing = cache->flush();
        co_await std::move(flushing);
    };
    // Blocks this thread while the pool runs the coroutine. An exception thrown in it is rethrown
    // here by get().
    asio::co_spawn(pool.executor(), std::move(close), asio::use_future).get();
    (void)AccountStore(root).save({account});
}

// Takes the values by copy, so sorting leaves the caller's order alone, and picks the nearest rank
// without interpolating. With 10 values, a share of 0.5 gives index 5, the sixth smallest, and
// 0.95 gives index 9, the largest. An empty list gives 0.
double percentile(std::vector<double> values, double share) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

}  // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 100'000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 10;
    const auto root = std::filesystem::temp_directory_path() / ("corvane-search-bench-" + Uuid::random().string());
    MailAccount account;
    account.id = Uuid::random();
    account.email = "reader@example.test";
    account.imap.host = "imap.example.test";
    account.smtp.host = "smtp.example.test";
    const auto filling = Stopwatch::now();
    fill(root, account, count);
    std::printf("filled %d messages in %.1f s\n", count,
                std::chrono::duration<double>(Stopwatch::now() - filling).count());

    const auto& words = bench::realistic::words();
    const auto sample = bench::RealisticMail::make(7, false);
    // Keeps the name up to its first space, so the from: queries ask for a single word; a name
    // without a space is kept whole.
    const std::string sender = sample.from.plainName.substr(0, sample.from.plainName.find(' '));
    const std::vector<std::string> queries{
        words[2],
        words[40 % words.size()],
        words[words.size() - 3],
        words[10] + " " + words[44],
        words[5] + " " + words[words.size() / 2],
        "from:" + sender,
        "from:" + sender + " " + words[20],
        "newer_than:30d",
        "newer_than:30d " + words[45],
        "has:attachment",
        "has:attachment " + words[15],
        "\"" + words[3] + " " + words[4] + "\"",
        "is:unread " + words[30],
    };

    ExecutorPool pool;
    pool.start();
    asio::io_context context;
    // Without the guard the context would stop whenever it ran out of handlers, and run_one would
    // return at once while the pool was still working. With it, run_one blocks until something
    // arrives.
    auto guard = asio::make_work_guard(context);
    auto clock = std::make_shared<VirtualClock>(context);
    MailStoreEnvironment env;
    env.main = context.get_executor();
    env.background = pool.executor();
    env.clock = clock;
    env.supportDirectory = root;
    env.defaults = std::make_shared<DefaultsDomain>(root / "Defaults.json");
    env.keychain = std::make_shared<PresetKeychain>();
    auto store = MailStore::create(std::move(env));
    // The start-up: the first page of the inbox.
    while (store->messages().empty()) context.run_one();

    std::vector<std::vector<double>> perQuery(queries.size());
    std::vector<double> all;
    // Runs one pass more than asked, since round 0 isn't recorded: 10 rounds mean 11 passes and 10
    // values per query.
    for (int round = 0; round <= rounds; ++round) {
        for (std::size_t index = 0; index < queries.size(); ++index) {
            // The wait below ends as soon as serverResults() holds something, so the previous
            // query's results must be gone before the next text is set.
            store->clearSearch();
            store->setSearchText(queries[index]);
            // Runs the handlers that are already due before the clock moves, so a pause they set
            // up is waiting when the 120 ms pass.
            context.poll();
            clock->advance(std::chrono::milliseconds(120));
            // Real time, taken after the virtual pause has been skipped, so the pause itself adds
            // nothing to the result.
            const auto started = Stopwatch::now();
            while (!store->serverResults()) context.run_one();
            const double elapsed = std::chrono::duration<double, std::milli>(Stopwatch::now() - started).count();
            if (round == 0) continue;  // warms the statement caches and the pages
            perQuery[index].push_back(elapsed);
            all.push_back(elapsed);
        }
    }
    std::printf("local search at %d messages, published after the pause (ms), %d rounds:\n", count, rounds);
    for (std::size_t index = 0; index < queries.size(); ++index)
        std::printf("  %-40.40s p50 %7.2f  p95 %7.2f\n", queries[index].c_str(), percentile(perQuery[index], 0.5),
                    percentile(perQuery[index], 0.95));
    // Taken over the pooled values, not averaged from the per-query figures: 13 queries in 10
    // rounds give 130 values, and p95 is the one at index 123 of the sorted list.
    const double p95 = percentile(all, 0.95);
    std::printf("all queries: p50 %.2f ms, p95 %.2f ms (target p95 <= 30 ms): %s\n", percentile(all, 0.5), p95,
                p95 <= 30 ? "met" : "NOT met");
    // The store goes first, while the context, clock and pool it was given still exist. The poll
    // then runs what is ready without waiting, and the folder is removed last.
    store.reset();
    context.poll();
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
    // The exit status is 0 whether or not the target was met; the verdict appears only in the
    // printed line.
    return 0;
}
