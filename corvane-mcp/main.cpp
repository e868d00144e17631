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
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <climits>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

// The one rule for the socket's path, shared with the app (header-only, no library code), and
// the app's limit on one line, of which only the constant is used.
#include "../CorvaneKit/MCP/LineFramer.h"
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
// The longest line the app reads; a longer one could never be a request it answers.
constexpr auto kMaxLineBytes = static_cast<std::size_t>(corvane::LineFramer::defaultMaxLineBytes);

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

enum class Attempt { connected, failed, foreignListener, unsafePlace };

struct Connection {
    Attempt attempt = Attempt::failed;
    int fd = -1;
    std::string problem;  // unsafePlace: the sentence for standard error
};

// A descriptor closed at the end of its scope unless released.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

Connection unsafePlace(const std::string& item, const std::string& problem) {
    return {Attempt::unsafePlace, -1, "corvane-mcp won't connect: " + item + " " + problem + "."};
}

std::string octalMode(mode_t mode) {
    char text[8];
    std::snprintf(text, sizeof(text), "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

// One connection attempt. Whoever could put a socket in our place must not receive the AI
// app's requests: the socket's folder must be a folder of this user that nobody else may
// enter, neither it nor the socket a symbolic link (a link could lead to any socket of ours),
// and the listener must run as this user. A missing folder or socket only means that nobody
// listens yet.
Connection connectToApp(const std::string& path) {
    if (path.empty() || !corvane::MCPSocketPath::fitsSocketAddress(path)) return {};
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return {};
    const std::string folderPath = path.substr(0, slash);
    const std::string name = path.substr(slash + 1);

    const Descriptor folder(::open(folderPath.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    if (folder.get() < 0) {
        if (errno == ENOTDIR && ::lstat(folderPath.c_str(), &st) == 0)
            return unsafePlace(folderPath, S_ISLNK(st.st_mode) ? "is a symbolic link" : "is not a folder");
        return {};
    }
    if (::fstat(folder.get(), &st) != 0) return {};
    if (st.st_uid != ::geteuid()) return unsafePlace(folderPath, "belongs to another user");
    if ((st.st_mode & 077) != 0)
        return unsafePlace(folderPath, "is open to other users (mode " + octalMode(st.st_mode) + ", not 0700)");
    if (::fstatat(folder.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return {};
    if (S_ISLNK(st.st_mode)) return unsafePlace(path, "is a symbolic link");
    if (st.st_uid != ::geteuid()) return unsafePlace(path, "belongs to another user");

    // Through the folder checked above, so that nothing can be swapped in on the way there.
    const std::string held = "/proc/self/fd/" + std::to_string(folder.get()) + "/" + name;
    sockaddr_un address{};
    if (held.size() >= sizeof(address.sun_path)) return {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, held.data(), held.size());
    Descriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (socket.get() < 0 ||
        ::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0)
        return {};
    ucred peer{};
    socklen_t length = sizeof(peer);
    if (::getsockopt(socket.get(), SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || length != sizeof(peer) ||
        peer.uid != ::geteuid())
        return {Attempt::foreignListener, -1, {}};
    return {Attempt::connected, socket.release(), {}};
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

// What a graphical program needs to reach the person's session, and nothing that decides where
// the app keeps its files or its socket (those follow the same rules in the app as here).
constexpr std::string_view kSessionVariables[] = {
    "DISPLAY",        "WAYLAND_DISPLAY",     "XAUTHORITY",           "DBUS_SESSION_BUS_ADDRESS",
    "XDG_SESSION_TYPE", "XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP", "QT_QPA_PLATFORM",
};
constexpr int kAncestorsSearched = 8;

using Environment = std::vector<std::string>;

bool hasVariable(const Environment& environment, std::string_view name) {
    for (const auto& entry : environment)
        if (entry.size() > name.size() && entry.compare(0, name.size(), name) == 0 && entry[name.size()] == '=')
            return true;
    return false;
}

bool reachesDisplay(const Environment& environment) {
    return hasVariable(environment, "DISPLAY") || hasVariable(environment, "WAYLAND_DISPLAY");
}

// Adds the session variables `from` has and `to` lacks.
void addSessionVariables(Environment& to, const Environment& from) {
    for (const std::string_view name : kSessionVariables) {
        if (hasVariable(to, name)) continue;
        for (const auto& entry : from)
            if (entry.size() > name.size() && entry.compare(0, name.size(), name) == 0 && entry[name.size()] == '=') {
                to.push_back(entry);
                break;
            }
    }
}

std::optional<std::string> readSmallFile(const std::string& path) {
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0) return std::nullopt;
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t count = ::read(file.get(), buffer, sizeof(buffer));
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return std::nullopt;
        if (count == 0) return text;
        text.append(buffer, static_cast<std::size_t>(count));
        if (text.size() > (1u << 20)) return std::nullopt;
    }
}

Environment splitEntries(std::string_view text, char separator) {
    Environment entries;
    while (!text.empty()) {
        const auto end = text.find(separator);
        const std::string_view entry = text.substr(0, end);
        if (entry.find('=') != std::string_view::npos) entries.emplace_back(entry);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return entries;
}

// The environment of the nearest ancestor of this user that reaches a display: the AI app
// runs in the person's session even when it starts its servers with a pared-down environment.
std::optional<Environment> ancestorSessionEnvironment() {
    pid_t pid = ::getppid();
    for (int step = 0; step < kAncestorsSearched && pid > 1; ++step) {
        const std::string base = "/proc/" + std::to_string(pid);
        struct stat st {};
        if (::stat(base.c_str(), &st) != 0 || st.st_uid != ::geteuid()) return std::nullopt;
        if (auto environment = readSmallFile(base + "/environ")) {
            Environment entries = splitEntries(*environment, '\0');
            if (reachesDisplay(entries)) return entries;
        }
        const auto status = readSmallFile(base + "/status");
        if (!status) return std::nullopt;
        const auto at = status->find("\nPPid:");
        if (at == std::string::npos) return std::nullopt;
        pid = static_cast<pid_t>(std::strtol(status->c_str() + at + 6, nullptr, 10));
    }
    return std::nullopt;
}

// The user service manager's environment, which the desktop fills with its session's variables.
// Reached through the runtime folder and session bus at their usual places when we weren't told.
std::optional<Environment> serviceManagerEnvironment() {
    Environment environment;
    for (char** entry = environ; *entry != nullptr; ++entry) environment.emplace_back(*entry);
    const std::string runtime = "/run/user/" + std::to_string(::geteuid());
    if (!hasVariable(environment, "XDG_RUNTIME_DIR")) environment.push_back("XDG_RUNTIME_DIR=" + runtime);
    struct stat st {};
    const std::string bus = runtime + "/bus";
    if (!hasVariable(environment, "DBUS_SESSION_BUS_ADDRESS") && ::stat(bus.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) &&
        st.st_uid == ::geteuid())
        environment.push_back("DBUS_SESSION_BUS_ADDRESS=unix:path=" + bus);
    std::vector<char*> envp;
    for (auto& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);

    int output[2];
    if (::pipe2(output, O_CLOEXEC) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string program = "systemctl", user = "--user", show = "show-environment";
    char* argv[] = {program.data(), user.data(), show.data(), nullptr};
    pid_t child = 0;
    const int spawned = ::posix_spawnp(&child, program.c_str(), &actions, nullptr, argv, envp.data());
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(output[1]);
    const Descriptor reading(output[0]);
    if (spawned != 0) return std::nullopt;
    std::string text;
    char buffer[4096];
    for (;;) {
        pollfd entry{reading.get(), POLLIN, 0};
        if (::poll(&entry, 1, 2000) <= 0) break;  // a manager that doesn't answer is no help
        const ssize_t count = ::read(reading.get(), buffer, sizeof(buffer));
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) break;
        text.append(buffer, static_cast<std::size_t>(count));
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    Environment found = splitEntries(text, '\n');
    if (!reachesDisplay(found)) return std::nullopt;
    return found;
}

// Our environment, completed with the person's graphical session when the AI app pared it down.
Environment appEnvironment() {
    Environment environment;
    for (char** entry = environ; *entry != nullptr; ++entry) environment.emplace_back(*entry);
    if (reachesDisplay(environment)) return environment;
    if (auto session = ancestorSessionEnvironment())
        addSessionVariables(environment, *session);
    else if (auto manager = serviceManagerEnvironment())
        addSessionVariables(environment, *manager);
    return environment;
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
    // Worked out before SIGCHLD is ignored: it waits for a helper of its own.
    Environment environment = appEnvironment();
    std::vector<char*> envp;
    for (auto& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    pid_t child = 0;
    // The app is not waited for: it lives on after us, and ignoring SIGCHLD lets the system
    // reap it should it end first. The app itself starts with the default disposition.
    ::signal(SIGCHLD, SIG_IGN);
    ::posix_spawn(&child, program.c_str(), &actions, &attributes, argv, envp.data());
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

bool isJSONSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The text of a top-level member's value in one JSON object already found valid, as it stands
// in the line (the last one when the name repeats, as the parser keeps it); empty when the text
// doesn't begin with the object. One pass over the line.
std::string_view memberText(std::string_view object, std::string_view name) {
    const std::size_t n = object.size();
    std::size_t p = 0;
    const auto skipSpace = [&] {
        while (p < n && isJSONSpace(object[p])) ++p;
    };
    const auto skipString = [&] {  // from its opening quote to past its closing one
        for (++p; p < n && object[p] != '"'; ++p)
            if (object[p] == '\\') ++p;
        ++p;
    };
    const auto skipValue = [&] {
        if (p < n && object[p] == '"') return skipString();
        if (p < n && (object[p] == '{' || object[p] == '[')) {
            std::size_t depth = 0;
            while (p < n) {
                const char c = object[p];
                if (c == '"') {
                    skipString();
                    continue;
                }
                if (c == '{' || c == '[') ++depth;
                if ((c == '}' || c == ']') && --depth == 0) {
                    ++p;
                    return;
                }
                ++p;
            }
            return;
        }
        while (p < n && object[p] != ',' && object[p] != '}' && !isJSONSpace(object[p])) ++p;
    };
    std::string_view found;
    skipSpace();
    if (p >= n || object[p] != '{') return found;
    ++p;
    for (;;) {
        skipSpace();
        if (p >= n || object[p] != '"') break;
        const std::size_t keyStart = p;
        skipString();
        const std::string_view key = object.substr(keyStart, std::min(p, n) - keyStart);
        skipSpace();
        ++p;  // the colon
        skipSpace();
        const std::size_t valueStart = p;
        skipValue();
        const bool named = key.find('\\') == std::string_view::npos
                               ? key.substr(1, key.size() - 2) == name
                               : nlohmann::json::parse(key, nullptr, false) == name;
        if (named) found = object.substr(valueStart, std::min(p, n) - valueStart);
        skipSpace();
        if (p < n && object[p] == ',') ++p;
    }
    return found;
}

// A request (an object with both "id" and "method", whatever their values) gets the error;
// anything else gets nothing. A carriage return before the line feed is not part of the line.
// The id goes back as the text it came as: read as a number, 123456789012345678901234567890
// would come back as 1.2345678901234568e+29, which the AI app matches to no request.
void answerLine(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    nlohmann::json request = nlohmann::json::parse(line, nullptr, false);
    if (request.is_discarded() || !request.is_object() || !request.contains("id") ||
        !request.contains("method"))
        return;
    std::string reply;
    try {
        std::string id(memberText(line, "id"));
        if (id.empty()) id = request["id"].dump();
        const nlohmann::json error = {{"code", -32000}, {"message", std::string(kUnreachableText)}};
        reply = "{\"jsonrpc\":\"2.0\",\"id\":" + id + ",\"error\":" + error.dump() + "}";
    } catch (const nlohmann::json::exception&) {
        return;
    }
    reply += '\n';
    writeAll(STDOUT_FILENO, reply.data(), reply.size());  // a failed reply is dropped
}

// Lines are held up to the app's own limit (a carriage return counts): a longer one gets no
// answer, and the rest of it up to its line feed is dropped as it arrives.
[[noreturn]] void answerWhileUnreachable(std::vector<char>& input) {
    writeLineToStandardError(kUnreachableText);
    std::string line;
    bool discarding = false;
    for (;;) {
        const ssize_t count = ::read(STDIN_FILENO, input.data(), input.size());
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) break;
        std::string_view bytes(input.data(), static_cast<std::size_t>(count));
        for (;;) {
            const std::size_t end = bytes.find('\n');
            const std::string_view run = bytes.substr(0, end);
            if (!discarding && run.size() > kMaxLineBytes - line.size()) {
                line.clear();
                discarding = true;
            }
            if (!discarding) line.append(run);
            if (end == std::string_view::npos) break;
            if (!discarding) answerLine(line);
            line.clear();
            discarding = false;
            bytes.remove_prefix(end + 1);
        }
    }
    if (!discarding && !line.empty()) answerLine(line);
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

    // A foreign listener or an unsafe place is final: starting the app would not change it.
    Connection connection = connectToApp(path);
    if (connection.attempt == Attempt::connected) relay(connection.fd, input);
    if (connection.attempt == Attempt::failed && launchAppIfNeeded()) {
        for (int attempt = 0; attempt < kRetryCount; ++attempt) {
            ::usleep(kRetryInterval);
            connection = connectToApp(path);
            if (connection.attempt == Attempt::connected) relay(connection.fd, input);
            if (connection.attempt != Attempt::failed) break;
        }
    }
    if (connection.attempt == Attempt::unsafePlace) writeLineToStandardError(connection.problem);
    answerWhileUnreachable(input);
}
