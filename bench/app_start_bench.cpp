// Whole-program timing of the desktop app: a cold start (a new process) to the first painted
// frame of the inbox with 100,000 cached messages, and the app's resident memory at that moment.
// The data is written first as an earlier sync would have left it (one account, its folder list,
// the messages in the message store); the app runs on Qt's offscreen platform without a session
// bus, so nothing reaches a server and the keyring is not asked. The file cache is warm.
//
// `bench_app_start [--rounds N] [program...]` times the given programs (the build's app when none
// is named) in alternating rounds over the same data, after one unmeasured start of each, and
// prints every round and each program's median. Each program keeps a cache folder of its own: the
// compiled views are cached by their resource path alone, so two builds sharing one would each
// find the other's there and compile every view again at every start.
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "CachedInbox.h"
#include "Support/Uuid.h"

namespace {

using namespace corvane;

constexpr int kMessages = corvane::bench::cachedInboxMessages;

long long monotonicNanoseconds() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

struct StartFigures {
    double seconds = 0;
    double residentMB = 0;
    int rows = 0;
};

// One cold start of `program` over the prepared home, with `cache` as its cache folder, to its
// first painted inbox.
std::optional<StartFigures> startOnce(const std::string& program, const std::filesystem::path& home,
                                      const std::filesystem::path& cache) {
    const auto data = home / "data";
    const auto report = home / "first-inbox";
    std::filesystem::remove(report);
    const long long started = monotonicNanoseconds();
    const pid_t app = ::fork();
    if (app == 0) {
        const std::vector<std::string> environment{
            "PATH=/usr/bin:/bin", "HOME=" + home.string(), "XDG_DATA_HOME=" + data.string(),
            "XDG_CONFIG_HOME=" + (home / "config").string(), "XDG_CACHE_HOME=" + cache.string(),
            "XDG_RUNTIME_DIR=" + (home / "run").string(), "QT_QPA_PLATFORM=offscreen",
            "CORVANE_START_REPORT=" + report.string(), "LANG=C.UTF-8"};
        std::vector<char*> envp;
        for (const auto& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
        ::execve(argv[0], argv, envp.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(app, &status, 0);

    long long painted = 0;
    long residentKB = 0;
    int rows = 0;
    std::ifstream(report) >> painted >> residentKB >> rows;
    if (painted == 0) {
        std::fprintf(stderr, "%s ended (status %d) without painting the inbox\n", program.c_str(), status);
        return std::nullopt;
    }
    return StartFigures{static_cast<double>(painted - started) / 1e9, static_cast<double>(residentKB) / 1024.0, rows};
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const auto middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 1;
    std::vector<std::string> programs;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--rounds" && i + 1 < argc)
            rounds = std::max(1, std::atoi(argv[++i]));
        else
            programs.push_back(argument);
    }
    if (programs.empty()) programs.push_back(CORVANE_APP_PROGRAM);

    const auto home = std::filesystem::temp_directory_path() / ("corvane-start-bench-" + Uuid::random().string());
    const auto data = home / "data";
    std::filesystem::create_directories(home / "run");
    std::filesystem::permissions(home / "run", std::filesystem::perms::owner_all);
    std::printf("writing %d cached messages...\n", kMessages);
    bench::writeCachedInbox(data / "Corvane");
    // The welcome window belongs to a first run; this is a later one.
    std::filesystem::create_directories(home / "config" / "Corvane");
    std::ofstream(home / "config" / "Corvane" / "Defaults.json") << R"({"corvane.onboardingShown": true})";

    const auto cacheOf = [&](std::size_t p) { return home / ("cache-" + std::to_string(p)); };
    const bool alternating = programs.size() > 1 || rounds > 1;
    if (alternating)
        for (std::size_t p = 0; p < programs.size(); ++p) startOnce(programs[p], home, cacheOf(p));
    std::vector<std::vector<double>> seconds(programs.size()), resident(programs.size());
    int rows = 0;
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t p = 0; p < programs.size(); ++p) {
            const auto figures = startOnce(programs[p], home, cacheOf(p));
            if (!figures) {
                std::filesystem::remove_all(home);
                return 1;
            }
            seconds[p].push_back(figures->seconds);
            resident[p].push_back(figures->residentMB);
            rows = figures->rows;
            if (alternating)
                std::printf("round %d, %s: %.3f s, %.1f MB\n", round + 1, programs[p].c_str(), figures->seconds,
                            figures->residentMB);
        }
    }
    std::filesystem::remove_all(home);
    for (std::size_t p = 0; p < programs.size(); ++p) {
        if (programs.size() > 1) std::printf("== %s\n", programs[p].c_str());
        std::printf("cold start to the first painted inbox (%d cached messages): %.3f s%s (target <= 1 s)\n", kMessages,
                    median(seconds[p]), rounds > 1 ? " median" : "");
        std::printf("rows in the painted list: %d\n", rows);
        std::printf("resident memory at that point: %.1f MB%s (target <= 300 MB)\n", median(resident[p]),
                    rounds > 1 ? " median" : "");
    }
    return 0;
}
