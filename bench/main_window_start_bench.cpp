// The desktop app's start as a person sees it: from exec to the main window on screen with the
// inbox rows painted, under Xvfb, watched from outside the app by reading the screen; and the
// resident memory summed over the app's processes at that moment. 100,000 cached messages, one
// account, no session bus (nothing reaches a server). Several rounds; the median is the result.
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
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "CachedInbox.h"
#include "Support/Uuid.h"

namespace {

using namespace corvane;

long long nowNanoseconds() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// A private X server on a display it picks itself.
struct PrivateXServer {
    pid_t pid = -1;
    int display = -1;

    PrivateXServer() {
        int fds[2];
        if (::pipe(fds) != 0) return;
        pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            const auto fd = std::to_string(fds[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x860x24", "-nolisten", "tcp",
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        char buffer[32] = {};
        const auto got = ::read(fds[0], buffer, sizeof buffer - 1);
        ::close(fds[0]);
        if (got > 0) display = std::atoi(buffer);
    }
    ~PrivateXServer() {
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
    }
};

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
    std::map<pid_t, std::vector<pid_t>> children;
    if (DIR* proc = ::opendir("/proc")) {
        while (const dirent* entry = ::readdir(proc)) {
            const pid_t pid = std::atoi(entry->d_name);
            if (pid <= 0) continue;
            std::ifstream stat("/proc/" + std::string(entry->d_name) + "/stat");
            std::string text((std::istreambuf_iterator<char>(stat)), {});
            const auto close = text.rfind(')');
            if (close == std::string::npos) continue;
            std::istringstream rest(text.substr(close + 2));
            char state = 0;
            pid_t parent = 0;
            rest >> state >> parent;
            children[parent].push_back(pid);
        }
        ::closedir(proc);
    }
    long total = 0;
    std::vector<pid_t> pending{top};
    while (!pending.empty()) {
        const pid_t pid = pending.back();
        pending.pop_back();
        total += residentKB(pid);
        for (const pid_t child : children[pid]) pending.push_back(child);
    }
    return total;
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
    std::sort(values.begin(), values.end());
    const auto n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const auto home = std::filesystem::temp_directory_path() / ("corvane-window-bench-" + Uuid::random().string());
    const auto data = home / "data";
    std::filesystem::create_directories(home / "run");
    std::filesystem::permissions(home / "run", std::filesystem::perms::owner_all);
    std::printf("writing %d cached messages...\n", bench::cachedInboxMessages);
    bench::writeCachedInbox(data / "Corvane");
    std::filesystem::create_directories(home / "config" / "Corvane");
    std::ofstream(home / "config" / "Corvane" / "Defaults.json") << R"({"corvane.onboardingShown": true})";

    PrivateXServer server;
    if (server.display < 0) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 1;
    }
    const auto displayName = ":" + std::to_string(server.display);
    Display* display = XOpenDisplay(displayName.c_str());
    if (!display) {
        std::fprintf(stderr, "couldn't open %s\n", displayName.c_str());
        return 1;
    }
    XSetErrorHandler(ignoreXErrors);

    std::vector<double> seconds;
    std::vector<double> megabytes;
    for (int round = 0; round < rounds; ++round) {
        const long long started = nowNanoseconds();
        const pid_t app = ::fork();
        if (app == 0) {
            const std::vector<std::string> environment{
                "PATH=/usr/bin:/bin", "HOME=" + home.string(), "XDG_DATA_HOME=" + data.string(),
                "XDG_CONFIG_HOME=" + (home / "config").string(), "XDG_CACHE_HOME=" + (home / "cache").string(),
                "XDG_RUNTIME_DIR=" + (home / "run").string(), "DISPLAY=" + displayName, "QT_QPA_PLATFORM=xcb",
                "LANG=C.UTF-8"};
            std::vector<char*> envp;
            for (const auto& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
            envp.push_back(nullptr);
            char* args[] = {const_cast<char*>(CORVANE_APP_PROGRAM), nullptr};
            ::execve(args[0], args, envp.data());
            ::_exit(127);
        }
        std::optional<long long> painted;
        while (!painted && nowNanoseconds() - started < 60'000'000'000LL) {
            if (::waitpid(app, nullptr, WNOHANG) == app) break;
            if (inboxRowsPainted(display)) painted = nowNanoseconds();
            else ::usleep(1'000);
        }
        if (!painted) {
            std::fprintf(stderr, "round %d: the inbox rows never appeared on screen\n", round + 1);
            endApp(app);
            return 1;
        }
        const long memory = treeResidentKB(app);
        seconds.push_back(static_cast<double>(*painted - started) / 1e9);
        megabytes.push_back(static_cast<double>(memory) / 1024.0);
        std::printf("round %d: %.3f s to the painted inbox, %.1f MB resident over the app's processes\n", round + 1,
                    seconds.back(), megabytes.back());
        endApp(app);
    }
    XCloseDisplay(display);
    std::filesystem::remove_all(home);
    std::printf("exec to the painted main window with %d cached messages, median of %d: %.3f s (target <= 0.5 s; "
                "best %.3f s, worst %.3f s)\n",
                bench::cachedInboxMessages, rounds, median(seconds), *std::min_element(seconds.begin(), seconds.end()),
                *std::max_element(seconds.begin(), seconds.end()));
    std::printf("resident memory with the inbox shown, median: %.1f MB (target <= 250 MB)\n", median(megabytes));
    return 0;
}
