// The desktop app's start as a person sees it: from exec to the main window on screen with the
// inbox rows painted, under Xvfb, watched from outside the app by reading the screen; and the
// resident memory summed over the app's processes at that moment. 100,000 cached messages, one
// account, no mail server; a private session bus, as every desktop session has one (without it
// each start would launch buses of its own through dbus-launch, which no person's start does). Each round times two starts of a new
// process: one with the user's cache folder kept from the starts before (compiled QML, Qt's and
// Mesa's shader caches: a daily user's cold start) and one with an empty cache folder (the first
// start ever). The medians over the rounds are the result, with the shared libraries the app has
// mapped by the painted inbox.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "CachedInbox.h"
#include "ProcessTree.h"
#include "Support/Uuid.h"

namespace {

using namespace corvane;

long long nowNanoseconds() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// A server started for the bench, which writes one line to a descriptor it is given once it is
// ready (a display number, an address), and is stopped with the bench.
struct BenchServer {
    pid_t pid = -1;
    std::string line;

    explicit BenchServer(const std::function<std::vector<std::string>(const std::string& fd)>& command) {
        int fds[2];
        if (::pipe(fds) != 0) return;
        const auto arguments = command(std::to_string(fds[1]));
        pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            std::vector<char*> argv;
            for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
            argv.push_back(nullptr);
            ::execvp(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(fds[1]);
        char buffer[512] = {};
        std::size_t got = 0;
        while (got < sizeof buffer - 1 && !std::memchr(buffer, '\n', got)) {
            const auto n = ::read(fds[0], buffer + got, sizeof buffer - 1 - got);
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        ::close(fds[0]);
        line.assign(buffer, got);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    }
    BenchServer(const BenchServer&) = delete;
    BenchServer& operator=(const BenchServer&) = delete;
    ~BenchServer() {
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
    }
};

// A private X server on a display it picks itself.
BenchServer privateXServer() {
    return BenchServer([](const std::string& fd) {
        return std::vector<std::string>{"Xvfb", "-displayfd", fd, "-screen", "0", "1280x860x24", "-nolisten", "tcp"};
    });
}

// A private session bus, its address read from the daemon itself.
BenchServer privateSessionBus() {
    return BenchServer([](const std::string& fd) {
        return std::vector<std::string>{"dbus-daemon", "--session", "--nofork", "--print-address=" + fd};
    });
}

int ignoreXErrors(Display*, XErrorEvent*) { return 0; }

// True once a shown top-level window has text in the list column where the first rows sit: the
// inbox is painted, not only the window's background and chrome.
bool inboxRowsPainted(Display* display) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return false;
    bool painted = false;
    for (unsigned i = 0; i < count && !painted; ++i) {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable ||
            attributes.width < 760 || attributes.height < 480)
            continue;
        // The list column's first rows: right of the sidebar, below the list's header and filters.
        XImage* image = XGetImage(display, children[i], 250, 200, 330, 120, AllPlanes, ZPixmap);
        if (!image) continue;
        std::map<unsigned long, int> colours;
        for (int y = 0; y < image->height; ++y)
            for (int x = 0; x < image->width; ++x) ++colours[XGetPixel(image, x, y)];
        int background = 0;
        for (const auto& [colour, n] : colours) background = std::max(background, n);
        painted = image->width * image->height - background > 400;
        XDestroyImage(image);
    }
    if (children) XFree(children);
    return painted;
}

long residentKB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

// The resident memory of the process and every process below it (the web engine's helpers).
long treeResidentKB(pid_t top) {
    const auto children = bench::childrenByParent();
    long total = 0;
    std::vector<pid_t> pending{top};
    while (!pending.empty()) {
        const pid_t pid = pending.back();
        pending.pop_back();
        total += residentKB(pid);
        if (const auto found = children.find(pid); found != children.end())
            pending.insert(pending.end(), found->second.begin(), found->second.end());
    }
    return total;
}

// The shared libraries the process has mapped (program modules and Qt's plugins among them).
int mappedLibraries(pid_t pid) {
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::set<std::string> files;
    for (std::string line; std::getline(maps, line);) {
        const auto path = line.find('/');
        if (path == std::string::npos) continue;
        const std::string file = line.substr(path);
        const auto name = file.substr(file.rfind('/') + 1);
        if (name.ends_with(".so") || name.find(".so.") != std::string::npos) files.insert(file);
    }
    return static_cast<int>(files.size());
}

void endApp(pid_t app) {
    ::kill(app, SIGTERM);
    for (int i = 0; i < 500; ++i) {
        if (::waitpid(app, nullptr, WNOHANG) == app) return;
        ::usleep(10'000);
    }
    ::kill(app, SIGKILL);
    ::waitpid(app, nullptr, 0);
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct StartFigure {
    double seconds = 0;
    double megabytes = 0;
    int libraries = 0;
};

// One start of `program` in the bench's home with `cache` as its XDG_CACHE_HOME: exec to the
// painted inbox, and the memory at that moment. Nothing when the rows never appear.
std::optional<StartFigure> timeOneStart(const std::string& program, const std::filesystem::path& home,
                                        const std::filesystem::path& cache, const std::string& displayName,
                                        const std::string& busAddress, Display* display) {
    const long long started = nowNanoseconds();
    const pid_t app = ::fork();
    if (app == 0) {
        const std::vector<std::string> environment{"PATH=/usr/bin:/bin",
                                                   "HOME=" + home.string(),
                                                   "XDG_DATA_HOME=" + (home / "data").string(),
                                                   "XDG_CONFIG_HOME=" + (home / "config").string(),
                                                   "XDG_CACHE_HOME=" + cache.string(),
                                                   "XDG_RUNTIME_DIR=" + (home / "run").string(),
                                                   "DISPLAY=" + displayName,
                                                   "DBUS_SESSION_BUS_ADDRESS=" + busAddress,
                                                   "QT_QPA_PLATFORM=xcb",
                                                   "LANG=C.UTF-8"};
        std::vector<char*> envp;
        for (const auto& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        char* args[] = {const_cast<char*>(program.c_str()), nullptr};
        ::execve(args[0], args, envp.data());
        ::_exit(127);
    }
    std::optional<long long> painted;
    while (!painted && nowNanoseconds() - started < 60'000'000'000LL) {
        if (::waitpid(app, nullptr, WNOHANG) == app) break;
        if (inboxRowsPainted(display))
            painted = nowNanoseconds();
        else
            ::usleep(1'000);
    }
    if (!painted) {
        endApp(app);
        return std::nullopt;
    }
    const long memory = treeResidentKB(app);
    const int libraries = mappedLibraries(app);
    endApp(app);
    return StartFigure{static_cast<double>(*painted - started) / 1e9, static_cast<double>(memory) / 1024.0, libraries};
}

// A program's figures over the rounds: its first start ever (an empty cache folder each time) and
// its ordinary cold start (a new process, the user's cache folder kept from the starts before).
struct Side {
    Side(std::string name, std::string program, std::filesystem::path keptCache)
        : name(std::move(name)), program(std::move(program)), keptCache(std::move(keptCache)) {}
    std::string name;
    std::string program;
    std::filesystem::path keptCache;
    std::vector<double> firstSeconds;
    std::vector<double> keptSeconds;
    std::vector<double> keptMegabytes;
    std::vector<double> keptLibraries;
};

}  // namespace

// bench_main_window_start [rounds] [reference program]: with a reference (an older build of the
// app), each round starts both, in alternating order, so both see the same load. CORVANE_BENCH_HOME
// names a folder to write the home into and leave there for a look afterwards.
int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const char* keptHome = std::getenv("CORVANE_BENCH_HOME");
    const auto home = keptHome && *keptHome ? std::filesystem::path(keptHome)
                                            : std::filesystem::temp_directory_path() /
                                                  ("corvane-window-bench-" + Uuid::random().string());
    const auto data = home / "data";
    std::filesystem::create_directories(home / "run");
    std::filesystem::permissions(home / "run", std::filesystem::perms::owner_all);
    std::printf("writing %d cached messages...\n", bench::cachedInboxMessages);
    std::fflush(stdout);
    bench::writeCachedInbox(data / "Corvane");
    std::filesystem::create_directories(home / "config" / "Corvane");
    std::ofstream(home / "config" / "Corvane" / "Defaults.json") << R"({"corvane.onboardingShown": true})";

    std::vector<Side> sides;
    sides.emplace_back("this build", CORVANE_APP_PROGRAM, home / "cache-this");
    if (argc > 2) sides.emplace_back("reference", argv[2], home / "cache-reference");

    const auto server = privateXServer();
    if (server.line.empty()) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 1;
    }
    const auto displayName = ":" + server.line;
    Display* display = XOpenDisplay(displayName.c_str());
    if (!display) {
        std::fprintf(stderr, "couldn't open %s\n", displayName.c_str());
        return 1;
    }
    XSetErrorHandler(ignoreXErrors);
    const auto bus = privateSessionBus();
    if (bus.line.empty()) {
        std::fprintf(stderr, "the session bus did not start\n");
        return 1;
    }

    const auto firstCache = home / "cache-first";
    const auto failed = [&](const Side& side, int round) {
        std::fprintf(stderr, "round %d, %s: the inbox rows never appeared on screen\n", round,
                     side.name.c_str());
        return 1;
    };
    // Each program's user has started it once before the rounds: their cache folder is warm.
    for (auto& side : sides) {
        std::filesystem::remove_all(side.keptCache);
        if (!timeOneStart(side.program, home, side.keptCache, displayName, bus.line, display)) return failed(side, 0);
    }
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t i = 0; i < sides.size(); ++i) {
            auto& side = sides[(i + static_cast<std::size_t>(round)) % sides.size()];
            std::filesystem::remove_all(firstCache);
            const auto first = timeOneStart(side.program, home, firstCache, displayName, bus.line, display);
            if (!first) return failed(side, round + 1);
            const auto kept = timeOneStart(side.program, home, side.keptCache, displayName, bus.line, display);
            if (!kept) return failed(side, round + 1);
            side.firstSeconds.push_back(first->seconds);
            side.keptSeconds.push_back(kept->seconds);
            side.keptMegabytes.push_back(kept->megabytes);
            side.keptLibraries.push_back(kept->libraries);
            std::printf(
                "round %d, %s: %.3f s with the cache folder kept, %.3f s with an empty one; %.1f MB resident "
                "over the app's processes, %d shared libraries mapped\n",
                round + 1, side.name.c_str(), kept->seconds, first->seconds, kept->megabytes, kept->libraries);
            std::fflush(stdout);
        }
    }
    XCloseDisplay(display);
    if (!keptHome || !*keptHome) std::filesystem::remove_all(home);
    for (const auto& side : sides) {
        std::printf(
            "%s: exec to the painted main window with %d cached messages, median of %d: %.3f s with the "
            "user's cache folder kept (an ordinary cold start; target <= 0.5 s; best %.3f s, worst %.3f s), "
            "%.3f s with an empty cache folder (the first start ever)\n",
            side.name.c_str(), bench::cachedInboxMessages, rounds, median(side.keptSeconds),
            *std::min_element(side.keptSeconds.begin(), side.keptSeconds.end()),
            *std::max_element(side.keptSeconds.begin(), side.keptSeconds.end()), median(side.firstSeconds));
        std::printf("%s: resident memory with the inbox shown, median: %.1f MB (target <= 250 MB), %.0f shared "
                    "libraries mapped\n",
                    side.name.c_str(), median(side.keptMegabytes), median(side.keptLibraries));
    }
    return 0;
}
