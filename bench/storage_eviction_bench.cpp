// The cache limit over 100,000 cached bodies, headless: the store's main loop on this thread and
// its background work on a pool of two, as in the app. A round plants the bodies (sizes of real
// mail, 6-120 KB, allocated rather than written) and an access log of a quarter of them, attaches
// the storage controller, and lowers the limit to 1 GB: the run lists every body, reads the cached
// summaries for the protection, deletes the least recently used files down to 90 % and measures
// again. Printed, as the median of the rounds: the time from the new limit to the measured result,
// the longest single main-loop handler meanwhile, and the process's peak resident size.
#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/thread_pool.hpp>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CachedInbox.h"
#include "Accounts/LocalJSONStore.h"
#include "MailStore/core/MailStore.h"
#include "MailStore/core/StorageController.h"
#include "OfflineSession.h"
#include "Support/Clock.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// CORVANE_BENCH_BODIES sets another count (a quick look at a small cache).
const int kBodies = std::getenv("CORVANE_BENCH_BODIES") ? std::atoi(std::getenv("CORVANE_BENCH_BODIES")) : 100'000;
constexpr int kRounds = 3;

long peakResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

struct Round {
    double seconds = 0;
    double longestHandlerMs = 0;
    std::size_t evicted = 0;
};

Round runRound() {
    const fs::path root = fs::temp_directory_path() / ("corvane-eviction-bench-" + Uuid::random().string());
    const MailAccount account = bench::writeBenchAccount(root);

    // Bodies spread over five folders with sizes of real mail; stored over the last 200 days.
    const fs::path bodies = root / "Cache" / account.id.string() / "bodies";
    const char* folders[] = {"INBOX", "Archive", "Sent", "Newsletters", "Receipts"};
    for (const char* folder : folders) fs::create_directories(bodies / folder);
    const auto now = fs::file_time_type::clock::now();
    BodyAccessLog log;
    const Date today = std::chrono::system_clock::now();
    for (int i = 0; i < kBodies; ++i) {
        const char* folder = folders[i % 5];
        const fs::path file = bodies / folder / ("1-" + std::to_string(i + 1) + ".eml");
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT, 0600);
        (void)::posix_fallocate(fd, 0, 6'000 + (static_cast<std::int64_t>(i) * 7919) % 114'000);
        ::close(fd);
        fs::last_write_time(file, now - std::chrono::minutes((i * 104'729) % (200 * 24 * 60)));
        if (i % 4 == 0)
            log.record(BodyKey{account.id, folder, static_cast<std::uint32_t>(i + 1)},
                       today - std::chrono::minutes((i * 15'485'863) % (30 * 24 * 60)));
    }
    (void)LocalJSONStore<BodyAccessLog>(root / BodyAccessLog::fileName, asio::system_executor()).save(log);

    asio::io_context main;
    asio::thread_pool background(2);
    auto env = bench::offlineEnvironment(root, main.get_executor(), background.get_executor(),
                                         std::make_shared<SystemClock>());
    Round round;
    {
        auto store = MailStore::create(std::move(env));
        auto guard = asio::make_work_guard(main);
        main.run_for(std::chrono::milliseconds(300));
        const auto controller = std::make_shared<StorageController>();
        controller->attach(*store);
        main.run_for(std::chrono::milliseconds(500));  // the access log is read

        const auto start = Clock::now();
        controller->setLimit(StorageLimit::gb1);
        double longest = 0;
        const auto deadline = start + std::chrono::seconds(120);
        while ((controller->isWorking() || !controller->usage()) && Clock::now() < deadline) {
            const auto before = Clock::now();
            main.run_one_for(std::chrono::milliseconds(5));
            longest = std::max(longest, std::chrono::duration<double, std::milli>(Clock::now() - before).count());
        }
        round.seconds = std::chrono::duration<double>(Clock::now() - start).count();
        round.longestHandlerMs = longest;
        round.evicted = kBodies - static_cast<std::size_t>(std::count_if(
                                      fs::recursive_directory_iterator(bodies), fs::recursive_directory_iterator(),
                                      [](const fs::directory_entry& entry) { return entry.is_regular_file(); }));
        guard.reset();
        store.reset();
        main.run_for(std::chrono::milliseconds(100));
    }
    background.join();
    std::error_code ignored;
    fs::remove_all(root, ignored);
    return round;
}

}  // namespace
}  // namespace corvane

int main() {
    using namespace corvane;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::vector<double> seconds, longest;
    std::size_t evicted = 0;
    for (int i = 0; i < kRounds; ++i) {
        const Round round = runRound();
        seconds.push_back(round.seconds);
        longest.push_back(round.longestHandlerMs);
        evicted = round.evicted;
        std::printf("round %d: %.2f s, longest main-loop handler %.1f ms, %zu bodies evicted\n", i + 1, round.seconds,
                    round.longestHandlerMs, round.evicted);
    }
    std::sort(seconds.begin(), seconds.end());
    std::sort(longest.begin(), longest.end());
    std::printf("eviction over %d cached bodies to 1 GB (%zu deleted): median %.2f s (limit 3 s), longest main-loop "
                "handler median %.1f ms (limit 16 ms), peak resident %ld MB (limit 150 MB)\n",
                kBodies, evicted, seconds[kRounds / 2], longest[kRounds / 2], peakResidentKiB() / 1024);
    return 0;
}
