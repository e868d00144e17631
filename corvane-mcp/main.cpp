// corvane-mcp: the MCP server an AI app starts. It speaks nothing of MCP itself: it connects to
// the Corvane app's socket and copies bytes both ways. Of its own it only refuses to run
// without a parent, starts the app installed beside it when that is not running, and, while
// the app cannot be reached, answers every request with an error telling the person what to do.
//
// Every end of the program is an immediate _exit from whichever thread meets it: there is
// nothing to tidy, and exit() would run static destructors under the other thread's feet.
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

// The one rule for the socket's path, shared with the app (header-only, no library code).
#include "../CorvaneKit/Support/MCPSocketPath.h"

extern char** environ;

namespace {

constexpr std::string_view kUnreachableText =
    "Corvane isn't reachable. Open Corvane and turn on Settings \u25B8 AI \u25B8 Let AI apps use your mail.";
constexpr std::string_view kRefusalText =
    "corvane-mcp must be started by an AI app (Claude, Cursor, \u2026), not on its own.";
constexpr std::string_view kAppExecutableName = "corvane";
constexpr std::size_t kBufferSize = 65536;
constexpr int kRetryCount = 80;
constexpr useconds_t kRetryInterval = 250'000;
constexpr unsigned kDrainSeconds = 30;

pid_t gParent = 0;

// Every byte, continuing after partial writes and repeating interrupted ones; a write of
// nothing or any other error gives up.
bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

void writeLineToStandardError(std::string_view text) {
    std::string line(text);
    line += '\n';
    writeAll(STDERR_FILENO, line.data(), line.size());
}

// Ends the process when the AI app that started us goes away, whatever we are doing then
// (waiting for the app, retrying, relaying). A pidfd turns readable when that process ends;
// kernels without pidfds are watched by polling the parent id.
void watchParentProcess() {
    const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, gParent, 0));
    std::thread([pidfd] {
        if (pidfd >= 0) {
            pollfd entry{pidfd, POLLIN, 0};
            while (::poll(&entry, 1, -1) < 0 && errno == EINTR) {
            }
            ::_exit(0);
        }
        while (::getppid() == gParent) ::usleep(200'000);
        ::_exit(0);
    }).detach();
    // The parent may have ended before the watch was armed: we were then handed to a reaper.
    if (::getppid() != gParent) ::_exit(0);
}

enum class Attempt { connected, failed, foreignListener };

struct Connection {
    Attempt attempt = Attempt::failed;
    int fd = -1;
};

// One connection attempt. A listener that runs as another user is never talked to: whoever
// could put a socket in our place must not receive the AI app's requests.
Connection connectToApp(const std::string& path) {
    if (path.empty() || !corvane::MCPSocketPath::fitsSocketAddress(path)) return {};
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return {};
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.data(), path.size());
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        ::close(fd);
        return {};
    }
    ucred peer{};
    socklen_t length = sizeof(peer);
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || length != sizeof(peer) ||
        peer.uid != ::geteuid()) {
        ::close(fd);
        return {Attempt::foreignListener, -1};
    }
    return {Attempt::connected, fd};
}

std::optional<std::string> resolvedPath(const std::string& path) {
    char buffer[PATH_MAX];
    if (::realpath(path.c_str(), buffer) == nullptr) return std::nullopt;
    return std::string(buffer);
}

// The app's executable installed beside this program (a link to the bridge is followed to the
// real file first), never one found on PATH.
std::optional<std::string> installedAppPath() {
    auto self = resolvedPath("/proc/self/exe");
    if (!self) return std::nullopt;
    const auto slash = self->rfind('/');
    if (slash == std::string::npos) return std::nullopt;
    const std::string app = self->substr(0, slash + 1) + std::string(kAppExecutableName);
    struct stat st {};
    if (::stat(app.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || ::access(app.c_str(), X_OK) != 0)
        return std::nullopt;
    return app;
}

// Whether a process of this user runs that executable.
bool isRunning(const std::string& app) {
    const auto target = resolvedPath(app);
    if (!target) return false;
    DIR* proc = ::opendir("/proc");
    if (proc == nullptr) return false;
    bool found = false;
    while (const dirent* entry = ::readdir(proc)) {
        const std::string_view name = entry->d_name;
        if (name.empty() || name.find_first_not_of("0123456789") != std::string_view::npos) continue;
        const std::string base = "/proc/" + std::string(name);
        struct stat st {};
        if (::stat(base.c_str(), &st) != 0 || st.st_uid != ::geteuid()) continue;
        char buffer[PATH_MAX];
        const ssize_t size = ::readlink((base + "/exe").c_str(), buffer, sizeof(buffer));
        if (size <= 0 || static_cast<std::size_t>(size) >= sizeof(buffer)) continue;
        if (std::string_view(buffer, static_cast<std::size_t>(size)) == *target) {
            found = true;
            break;
        }
    }
    ::closedir(proc);
    return found;
}

// Starts the app when it is not running; true when it was asked to start (retries follow).
// A running app that refused us has AI access off, and retrying would not change that. The
// app starts in its own session with its standard streams on /dev/null: our standard output
// is the AI app's channel, and the app must outlive us. The spawn returns once the app's
// program runs, well within the ten seconds allowed for a launch.
bool launchAppIfNeeded() {
    const auto app = installedAppPath();
    if (!app || isRunning(*app)) return false;

    posix_spawnattr_t attributes;
    posix_spawn_file_actions_t actions;
    ::posix_spawnattr_init(&attributes);
    ::posix_spawn_file_actions_init(&actions);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGCHLD);
    sigset_t noMask;
    sigemptyset(&noMask);
    ::posix_spawnattr_setsigdefault(&attributes, &defaults);
    ::posix_spawnattr_setsigmask(&attributes, &noMask);
    ::posix_spawnattr_setflags(&attributes,
                               POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
        ::posix_spawn_file_actions_addopen(&actions, fd, "/dev/null",
                                           fd == STDIN_FILENO ? O_RDONLY : O_WRONLY, 0);
    ::posix_spawn_file_actions_addclosefrom_np(&actions, 3);

    std::string program = *app;
    std::string name(kAppExecutableName);
    char* argv[] = {name.data(), nullptr};
    pid_t child = 0;
    // The app is not waited for: it lives on after us, and ignoring SIGCHLD lets the system
    // reap it should it end first. The app itself starts with the default disposition.
    ::signal(SIGCHLD, SIG_IGN);
    ::posix_spawn(&child, program.c_str(), &actions, &attributes, argv, environ);
    ::posix_spawn_file_actions_destroy(&actions);
    ::posix_spawnattr_destroy(&attributes);
    return true;
}

[[noreturn]] void relaySocketToStdout(int socket) {
    std::vector<char> buffer(kBufferSize);
    for (;;) {
        const ssize_t count = ::read(socket, buffer.data(), buffer.size());
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) ::_exit(0);
        if (!writeAll(STDOUT_FILENO, buffer.data(), static_cast<std::size_t>(count))) ::_exit(0);
    }
}

[[noreturn]] void relay(int socket, std::vector<char>& input) {
    std::thread([socket] { relaySocketToStdout(socket); }).detach();
    for (;;) {
        const ssize_t count = ::read(STDIN_FILENO, input.data(), input.size());
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) break;
        if (!writeAll(socket, input.data(), static_cast<std::size_t>(count))) ::_exit(0);
    }
    // Let the app see the end of the stream, and give its last replies time to arrive.
    ::shutdown(socket, SHUT_WR);
    ::sleep(kDrainSeconds);
    ::_exit(0);
}

// A request (an object with both "id" and "method", whatever their values) gets the error;
// anything else gets nothing.
void answerLine(const std::string& line) {
    nlohmann::json request = nlohmann::json::parse(line, nullptr, false);
    if (request.is_discarded() || !request.is_object() || !request.contains("id") ||
        !request.contains("method"))
        return;
    std::string reply;
    try {
        const nlohmann::json answer = {
            {"jsonrpc", "2.0"},
            {"id", request["id"]},
            {"error", {{"code", -32000}, {"message", std::string(kUnreachableText)}}},
        };
        reply = answer.dump();
    } catch (const nlohmann::json::exception&) {
        return;
    }
    reply += '\n';
    writeAll(STDOUT_FILENO, reply.data(), reply.size());  // a failed reply is dropped
}

[[noreturn]] void answerWhileUnreachable(std::vector<char>& input) {
    writeLineToStandardError(kUnreachableText);
    std::string pending;
    for (;;) {
        const ssize_t count = ::read(STDIN_FILENO, input.data(), input.size());
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) break;
        pending.append(input.data(), static_cast<std::size_t>(count));
        std::size_t start = 0;
        for (std::size_t end; (end = pending.find('\n', start)) != std::string::npos; start = end + 1) {
            std::string line = pending.substr(start, end - start);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            answerLine(line);
        }
        pending.erase(0, start);
    }
    if (!pending.empty()) {
        if (pending.back() == '\r') pending.pop_back();
        answerLine(pending);
    }
    ::_exit(0);
}

}  // namespace

int main() {
    // A failed write must come back as an error, not end the process silently.
    ::signal(SIGPIPE, SIG_IGN);

    gParent = ::getppid();
    if (gParent <= 1) {
        writeLineToStandardError(kRefusalText);
        ::_exit(1);
    }
    watchParentProcess();

    const std::string path = corvane::MCPSocketPath::socketPath();
    std::vector<char> input(kBufferSize);

    Connection connection = connectToApp(path);
    if (connection.attempt == Attempt::connected) relay(connection.fd, input);
    if (connection.attempt == Attempt::failed && launchAppIfNeeded()) {
        for (int attempt = 0; attempt < kRetryCount; ++attempt) {
            ::usleep(kRetryInterval);
            connection = connectToApp(path);
            if (connection.attempt == Attempt::connected) relay(connection.fd, input);
            if (connection.attempt == Attempt::foreignListener) break;
        }
    }
    answerWhileUnreachable(input);
}
