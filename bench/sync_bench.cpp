// One pump of the sync scheduler with 50 accounts of 10 queued jobs each, in virtual time.
#include <benchmark/benchmark.h>

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/io_context.hpp>

#include <chrono>
#include <string>
#include <vector>

#include "Support/Clock.h"
#include "Sync/SyncScheduler.h"

namespace {

using namespace corvane;
using namespace std::chrono_literals;

constexpr int kAccounts = 50;
constexpr int kJobsPerAccount = 10;
constexpr double kDelay = 10;  // seconds; with a draw of 1 every job is due exactly this much later

asio::awaitable<void> runToEnd(asio::awaitable<void> operation) { co_await std::move(operation); }

struct Bench {
    Bench()
        : clock(context),
          scheduler(context.get_executor(),
                    SyncScheduler::Configuration(4, std::nullopt, BackoffPolicy::network, BackoffPolicy::refusal), clock,
                    [] { return 1.0; },
                    [this](SyncJob) -> asio::awaitable<std::expected<void, IMAPClientError>> {
                        // Stays busy until stop() cancels it.
                        auto wait = clock.sleep(24h * 365 * 100);
                        co_await std::move(wait);
                        co_return std::expected<void, IMAPClientError>{};
                    }) {
        for (int a = 0; a < kAccounts; ++a) {
            Uuid::Bytes bytes{};
            bytes[0] = static_cast<std::uint8_t>(a + 1);
            accounts.emplace_back(bytes);
        }
    }

    void run(asio::awaitable<void> operation) {
        asio::co_spawn(context, runToEnd(std::move(operation)), asio::detached);
        clock.runReady();
    }

    // 500 jobs, all due kDelay from now; none can start before.
    void fill() {
        std::vector<SyncJob> jobs;
        for (const Uuid& account : accounts) {
            for (int j = 0; j < kJobsPerAccount; ++j) {
                jobs.emplace_back(account, SyncJob::allKinds[static_cast<std::size_t>(j % 4)],
                                  "Folder " + std::to_string(j));
            }
        }
        run(scheduler.enqueueContentsOf(std::move(jobs), kDelay));
    }

    asio::io_context context;
    VirtualClock clock;
    SyncScheduler scheduler;
    std::vector<Uuid> accounts;
};

// The timer's pump when all 500 entries have come due: it picks and starts 4 jobs (one scan of
// every queue per start) and re-arms nothing.
void BM_PumpStartingJobs(benchmark::State& state) {
    Bench bench;
    for (auto _ : state) {
        state.PauseTiming();
        bench.run(bench.scheduler.stop());
        bench.fill();
        state.ResumeTiming();
        bench.clock.advance(std::chrono::duration_cast<Clock::Duration>(std::chrono::duration<double>(kDelay)));
    }
}
BENCHMARK(BM_PumpStartingJobs)->Unit(benchmark::kMicrosecond);

// A pump that finds nothing due among the 500 entries and keeps its timer: the cost of kick().
void BM_PumpNothingDue(benchmark::State& state) {
    Bench bench;
    bench.fill();
    for (auto _ : state) bench.run(bench.scheduler.kick());
}
BENCHMARK(BM_PumpNothingDue)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
