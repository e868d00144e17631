// Whole-program timing of the desktop app: a cold start (a new process) to the first painted
// frame of the inbox with 100,000 cached messages, and the app's resident memory at that moment.
// The data is written first as an earlier sync would have left it (one account, its folder list,
// the messages in the message store); the app runs on Qt's offscreen platform without a session
// bus, so nothing reaches a server and the keyring is not asked. The file cache is warm.
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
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

}  // namespace

int main() {
    const auto home = std::filesystem::temp_directory_path() / ("corvane-start-bench-" + Uuid::random().string());
    const auto data = home / "data";
    std::filesystem::create_directories(home / "run");
    std::filesystem::permissions(home / "run", std::filesystem::perms::owner_all);
    std::printf("writing %d cached messages...\n", kMessages);
    bench::writeCachedInbox(data / "Corvane");
    // The welcome window belongs to a first run; this is a later one.
    std::filesystem::create_directories(home / "config" / "Corvane");
    std::ofstream(home / "config" / "Corvane" / "Defaults.json") << R"({"corvane.onboardingShown": true})";

    const auto report = home / "first-inbox";
    const long long started = monotonicNanoseconds();
    const pid_t app = ::fork();
    if (app == 0) {
        const std::vector<std::string> environment{
            "PATH=/usr/bin:/bin", "HOME=" + home.string(), "XDG_DATA_HOME=" + data.string(),
            "XDG_CONFIG_HOME=" + (home / "config").string(), "XDG_CACHE_HOME=" + (home / "cache").string(),
            "XDG_RUNTIME_DIR=" + (home / "run").string(), "QT_QPA_PLATFORM=offscreen",
            "CORVANE_START_REPORT=" + report.string(), "LANG=C.UTF-8"};
        std::vector<char*> envp;
        for (const auto& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        char* argv[] = {const_cast<char*>(CORVANE_APP_PROGRAM), nullptr};
        ::execve(argv[0], argv, envp.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(app, &status, 0);

    long long painted = 0;
    long residentKB = 0;
    int rows = 0;
    std::ifstream(report) >> painted >> residentKB >> rows;
    std::filesystem::remove_all(home);
    if (painted == 0) {
        std::fprintf(stderr, "the app ended (status %d) without painting the inbox\n", status);
        return 1;
    }
    const double seconds = static_cast<double>(painted - started) / 1e9;
    std::printf("cold start to the first painted inbox (%d cached messages): %.3f s (target <= 1 s)\n", kMessages, seconds);
    std::printf("rows in the painted list: %d\n", rows);
    std::printf("resident memory at that point: %.1f MB (target <= 300 MB)\n", static_cast<double>(residentKB) / 1024.0);
    return 0;
}
