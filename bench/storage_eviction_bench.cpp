// The cache limit over 100,000 cached bodies, headless: the store's main loop on this thread and
// its background work on a pool of two, as in the app. A round plants the bodies (sizes of real
// mail, 6-120 KB, allocated rather than written) and an access log of a quarter of them, attaches
// the storage controller, and lowers the limit to 1 GB: the run lists every body, reads the cached
// summaries for the protection, deletes the least recently used files down to 90 % and measures
// again. Each round is followed by a reference round: as many files of a fresh plant removed by
// bare threads, the disk's own floor. Printed, as the median of the rounds: the time from the new
// limit to the measured result, the reference's time, the longest single main-loop handler
// meanwhile, and the process's peak resident size during the round.
#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/thread_pool.hpp>

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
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

// The peak from here on is the round's own: what earlier rounds freed goes back to the system
// first, as a fresh process would not hold it.
void resetPeakResident() {
    ::malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}

struct Round {
    double seconds = 0;
    long peakKiB = 0;
    double longestHandlerMs = 0;
    std::size_t evicted = 0;
};

// Plants the bodies under a new root: five folders, sizes of real mail, stored over the last 200
// days; the access log names a quarter of them, opened over the last 30 days.
struct Planted {
    fs::path root;
    MailAccount account;
    fs::path bodies;
};

const char* const kFolders[] = {"INBOX", "Archive", "Sent", "Newsletters", "Receipts"};

fs::path plantedFile(const fs::path& bodies, int i) {
    return bodies / kFolders[i % 5] / ("1-" + std::to_string(i + 1) + ".eml");
}

Planted plant() {
    Planted planted;
    planted.root = fs::temp_directory_path() / ("corvane-eviction-bench-" + Uuid::random().string());
    planted.account = bench::writeBenchAccount(planted.root);
    const MailAccount& account = planted.account;
    const fs::path root = planted.root;
    planted.bodies = root / "Cache" / account.id.string() / "bodies";
    const fs::path& bodies = planted.bodies;
    for (const char* folder : kFolders) fs::create_directories(bodies / folder);
    const auto now = fs::file_time_type::clock::now();
    BodyAccessLog log;
    const Date today = corvane::currentDate();
    for (int i = 0; i < kBodies; ++i) {
        const char* folder = kFolders[i % 5];
        const fs::path file = plantedFile(bodies, i);
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT, 0600);
        (void)::posix_fallocate(fd, 0, 6'000 + (static_cast<std::int64_t>(i) * 7919) % 114'000);
        ::close(fd);
        fs::last_write_time(file, now - std::chrono::minutes((i * 104'729) % (200 * 24 * 60)));
        if (i % 4 == 0)
            log.record(BodyKey{account.id, folder, static_cast<std::uint32_t>(i + 1)},
                       today - std::chrono::minutes((i * 15'485'863) % (30 * 24 * 60)));
    }
    (void)LocalJSONStore<BodyAccessLog>(root / BodyAccessLog::fileName, asio::system_executor()).save(log);
    return planted;
}

// The reference: as many of the same planted files removed by eight threads and nothing else,
// which is what the disk itself takes.
double referenceRound(std::size_t count) {
    const Planted planted = plant();
    std::vector<fs::path> files;
    for (int i = 0; i < kBodies; ++i) files.push_back(plantedFile(planted.bodies, i));
    std::shuffle(files.begin(), files.end(), std::mt19937(7));
    files.resize(std::min(count, files.size()));
    const auto start = Clock::now();
    {
        asio::thread_pool lanes(8);
        for (std::size_t lane = 0; lane < 8; ++lane)
            asio::post(lanes, [&files, lane] {
                for (std::size_t i = lane; i < files.size(); i += 8) ::unlink(files[i].c_str());
            });
        lanes.join();
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::error_code ignored;
    fs::remove_all(planted.root, ignored);
    return seconds;
}

Round runRound() {
    const Planted planted = plant();
    resetPeakResident();
    const fs::path& root = planted.root;
    const fs::path& bodies = planted.bodies;

    asio::io_context main;
    asio::thread_pool background(2);
    auto env = bench::offlineEnvironment(root, main.get_executor(), background.get_executor(),
                                         std::make_shared<SystemClock>());
    // An eviction ten minutes ago is stamped: the store's first sync would otherwise start the daily run
    // at the old limit, and the new limit's run would wait for it.
    (void)env.defaults->set(StorageController::lastEvictionKey,
                            secondsSince1970(corvane::currentDate() - std::chrono::minutes(10)));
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
        round.peakKiB = peakResidentKiB();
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
    std::vector<double> seconds, longest, reference;
    std::vector<long> peaks;
    std::size_t evicted = 0;
    for (int i = 0; i < kRounds; ++i) {
        const Round round = runRound();
        seconds.push_back(round.seconds);
        longest.push_back(round.longestHandlerMs);
        evicted = round.evicted;
        peaks.push_back(round.peakKiB);
        reference.push_back(referenceRound(round.evicted));
        std::printf("round %d: %.2f s, longest main-loop handler %.1f ms, %zu bodies evicted; the same count "
                    "removed bare: %.2f s; peak %ld MB\n",
                    i + 1, round.seconds, round.longestHandlerMs, round.evicted, reference.back(), round.peakKiB / 1024);
    }
    std::sort(seconds.begin(), seconds.end());
    std::sort(longest.begin(), longest.end());
    std::sort(reference.begin(), reference.end());
    std::sort(peaks.begin(), peaks.end());
    std::printf("eviction over %d cached bodies to 1 GB (%zu deleted): median %.2f s (limit 3 s; the bare removal "
                "of as many files, median %.2f s), longest main-loop handler median %.1f ms (limit 16 ms), peak "
                "resident %ld MB (limit 150 MB)\n",
                kBodies, evicted, seconds[kRounds / 2], reference[kRounds / 2], longest[kRounds / 2],
                peaks[kRounds / 2] / 1024);
    return 0;
}
