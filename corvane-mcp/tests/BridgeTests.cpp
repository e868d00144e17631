// The bridge as an AI app sees it: a program started with pipes on its standard streams, in a
// private runtime folder, with a listener of the test's own (or none) at the socket.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "MCP/LineFramer.h"
#include "Support/MCPSocketPath.h"
#include "Support/tests/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;
using corvane::testing::ScratchFolder;
using namespace std::chrono_literals;

const std::string kUnreachable =
    "Corvane isn't reachable. Open Corvane and turn on Settings \u25B8 AI \u25B8 Let AI apps use your mail.";

struct Process {
    pid_t pid = -1;
    int in = -1;   // the bridge's standard input
    int out = -1;  // its standard output
    int err = -1;  // its standard error

    void closeInput() {
        if (in >= 0) ::close(in);
        in = -1;
    }
};

void writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        ASSERT_GT(n, 0) << std::strerror(errno);
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

// Reads until `enough` says so, the end of the stream, or the deadline (a limit on a hang only).
std::string readFrom(int fd, const std::function<bool(const std::string&)>& enough,
                     std::chrono::milliseconds deadline = 30s) {
    std::string text;
    const auto end = std::chrono::steady_clock::now() + deadline;
    char buffer[65536];
    while (!enough(text)) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd entry{fd, POLLIN, 0};
        if (::poll(&entry, 1, static_cast<int>(left.count())) <= 0) continue;
        const ssize_t n = ::read(fd, buffer, sizeof(buffer));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
}

std::string readToEnd(int fd, std::chrono::milliseconds deadline = 30s) {
    return readFrom(
        fd, [](const std::string&) { return false; }, deadline);
}

std::vector<nlohmann::json> jsonLines(const std::string& text) {
    std::vector<nlohmann::json> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(nlohmann::json::parse(text.substr(start, end - start)));
    EXPECT_EQ(start, text.size()) << "every reply ends in a line feed";
    return lines;
}

int exitStatus(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

nlohmann::json unreachableReply(const nlohmann::json& id) {
    return {{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", -32000}, {"message", kUnreachable}}}};
}

// A request line of exactly `size` bytes (its terminator not counted).
std::string requestOfSize(int id, std::size_t size) {
    const std::string head =
        "{\"jsonrpc\":\"2.0\",\"id\":" + std::to_string(id) + ",\"method\":\"ping\",\"params\":{\"pad\":\"";
    const std::string tail = "\"}}";
    return head + std::string(size - head.size() - tail.size(), 'p') + tail;
}

// The most memory the process has held, in bytes.
std::size_t peakMemory(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stoul(line.substr(6)) * 1024;
    ADD_FAILURE() << "no VmHWM for " << pid;
    return 0;
}

// Whether a connection waits at the listener: the bridge connected, whatever it did next.
bool hasPendingConnection(int listener) {
    pollfd entry{listener, POLLIN, 0};
    return ::poll(&entry, 1, 0) == 1;
}

class BridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(runtime);
        ::chmod(runtime.c_str(), 0700);
        fs::create_directories(home);
        fs::create_directories(pathFolder);
    }

    std::vector<std::string> environment() const {
        return {"XDG_RUNTIME_DIR=" + runtime.string(), "HOME=" + home.string(),
                "PATH=" + pathFolder.string() + ":/usr/bin:/bin"};
    }

    std::string socketPath() const { return (runtime / "corvane" / "mcp.sock").string(); }

    // A listening socket where the bridge looks for the app.
    int listenAtSocket() const {
        fs::create_directories(runtime / "corvane");
        ::chmod((runtime / "corvane").c_str(), 0700);
        return listenAt(socketPath());
    }

    static int listenAt(const fs::path& socket) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, socket.c_str(), sizeof(address.sun_path) - 1);
        EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0)
            << std::strerror(errno);
        EXPECT_EQ(::listen(fd, 4), 0);
        return fd;
    }

    // The bridge was given one ping and its input closed: the app (the test, at `listener`)
    // receives it and answers, and the answer reaches the AI app.
    static void expectPingRelayed(const Process& bridge, int listener) {
        const int app = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        ASSERT_GE(app, 0);
        EXPECT_EQ(readToEnd(app), "{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"ping\"}\n");
        writeAll(app, "{\"jsonrpc\":\"2.0\",\"id\":1,\"result\":{}}\n");
        ::close(app);
        EXPECT_EQ(readToEnd(bridge.out), "{\"jsonrpc\":\"2.0\",\"id\":1,\"result\":{}}\n");
    }

    // The end of a stand-in app's Python script: it listens where the bridge looks, and answers
    // the first line it receives with "app got " and that line.
    static std::string listensAndAnswersOnce() {
        return "folder = os.environ['XDG_RUNTIME_DIR'] + '/corvane'\n"
               "os.makedirs(folder, mode=0o700, exist_ok=True)\n"
               "s = socket.socket(socket.AF_UNIX)\n"
               "s.bind(folder + '/mcp.sock')\n"
               "s.listen(1)\n"
               "c, _ = s.accept()\n"
               "data = b''\n"
               "while not data.endswith(b'\\n'):\n"
               "    data += c.recv(4096)\n"
               "c.sendall(b'app got ' + data)\n"
               "c.close()\n";
    }

    // A copy of the bridge in its own folder, so that a `corvane` can be put beside it.
    std::string installedBridge() const {
        fs::create_directories(install);
        const fs::path bridge = install / "corvane-mcp";
        fs::copy_file(CORVANE_MCP_BRIDGE, bridge, fs::copy_options::overwrite_existing);
        return bridge.string();
    }

    void writeScript(const fs::path& file, const std::string& text) const {
        corvane::testing::writeText(file, text);
        ::chmod(file.c_str(), 0755);
    }

    Process start(const std::string& program = CORVANE_MCP_BRIDGE) const {
        int in[2], out[2], err[2];
        EXPECT_EQ(::pipe2(in, O_CLOEXEC), 0);
        EXPECT_EQ(::pipe2(out, O_CLOEXEC), 0);
        EXPECT_EQ(::pipe2(err, O_CLOEXEC), 0);
        posix_spawn_file_actions_t actions;
        ::posix_spawn_file_actions_init(&actions);
        ::posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        ::posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        ::posix_spawn_file_actions_adddup2(&actions, err[1], 2);
        std::vector<std::string> env = environment();
        std::vector<char*> envp;
        for (auto& entry : env) envp.push_back(entry.data());
        envp.push_back(nullptr);
        std::string name = "corvane-mcp";
        char* argv[] = {name.data(), nullptr};
        Process process;
        EXPECT_EQ(::posix_spawn(&process.pid, program.c_str(), &actions, nullptr, argv, envp.data()), 0);
        ::posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        ::close(err[1]);
        process.in = in[1];
        process.out = out[0];
        process.err = err[0];
        return process;
    }

    ScratchFolder scratch;
    fs::path runtime = scratch / "run";
    fs::path home = scratch / "home";
    fs::path pathFolder = scratch / "path";
    fs::path install = scratch / "install";
};

// No app listening and none installed beside the bridge: it answers each request itself, and
// nothing else; a `corvane` found on PATH is never started.
TEST_F(BridgeTest, WhileUnreachableEveryRequestGetsTheErrorAndNothingElseDoes) {
    const fs::path marker = scratch / "started-from-path";
    writeScript(pathFolder / "corvane", "#!/bin/sh\ntouch '" + marker.string() + "'\n");

    Process bridge = start();
    writeAll(bridge.in,
             "{\"jsonrpc\":\"2.0\",\"id\":7,\"method\":\"initialize\",\"params\":{}}\n"
             "{\"jsonrpc\":\"2.0\",\"method\":\"notifications/initialized\"}\n"  // notification
             "{\"jsonrpc\":\"2.0\",\"id\":3,\"result\":{}}\n"                    // response
             "[{\"jsonrpc\":\"2.0\",\"id\":4,\"method\":\"ping\"}]\n"            // batch array
             "not json at all\n"
             "\n"
             "{\"jsonrpc\":\"2.0\",\"id\":\"abc\",\"method\":\"tools/list\"}\r\n"
             "{\"id\":null,\"method\":42}\n"
             "{\"jsonrpc\":\"2.0\",\"id\":{\"x\":[1,2]},\"method\":\"ping\"}");  // no terminator
    // The first answer comes before standard input ends.
    const std::string first =
        readFrom(bridge.out, [](const std::string& t) { return t.find('\n') != t.npos; });
    EXPECT_EQ(nlohmann::json::parse(first.substr(0, first.find('\n'))), unreachableReply(7));
    bridge.closeInput();

    const auto lines = jsonLines(first + readToEnd(bridge.out));
    const std::vector<nlohmann::json> expected = {unreachableReply(7), unreachableReply("abc"),
                                                  unreachableReply(nullptr),
                                                  unreachableReply(nlohmann::json{{"x", {1, 2}}})};
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(readToEnd(bridge.err), kUnreachable + "\n");
    EXPECT_EQ(exitStatus(bridge.pid), 0);
    EXPECT_FALSE(fs::exists(marker));
}

TEST_F(BridgeTest, WhileUnreachableIdsGoBackAsTheTextTheyCameAs) {
    // Compared as text: read as numbers, a long id and its rounded form are the same double.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"123456789012345678901234567890", "123456789012345678901234567890"},
        {"1.50", "1.50"},
        {"-0", "-0"},
        {"\"\\u0041b\"", "\"\\u0041b\""},
        {"{\"a\": [1, \"]}\"]}", "{\"a\": [1, \"]}\"]}"},
    };
    Process bridge = start();
    std::string input;
    for (const auto& [id, echoed] : cases)
        input += "{\"jsonrpc\":\"2.0\",\"method\":\"ping\", \"id\" : " + id + " }\n";
    input += "{\"id\":1,\"method\":\"ping\",\"\\u0069d\":99999999999999999999}\n";  // the last "id" counts
    writeAll(bridge.in, input);
    bridge.closeInput();
    std::istringstream lines(readToEnd(bridge.out));
    std::vector<std::string> replies;
    for (std::string line; std::getline(lines, line);) replies.push_back(line);
    ASSERT_EQ(replies.size(), cases.size() + 1);
    for (std::size_t k = 0; k < cases.size(); ++k) {
        EXPECT_NE(replies[k].find("\"id\":" + cases[k].second + ","), std::string::npos) << replies[k];
        EXPECT_EQ(nlohmann::json::parse(replies[k]), unreachableReply(nlohmann::json::parse(cases[k].first)));
    }
    EXPECT_NE(replies.back().find("\"id\":99999999999999999999,"), std::string::npos) << replies.back();
    EXPECT_EQ(exitStatus(bridge.pid), 0);
}

TEST_F(BridgeTest, RelaysBytesBothWaysUnchangedAndEndsWhenTheAppCloses) {
    const int listener = listenAtSocket();
    Process bridge = start();
    const int app = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    ASSERT_GE(app, 0);

    // A line longer than one read buffer, with bytes of every value but the line feed.
    std::string line;
    for (std::size_t i = 0; i < 200'000; ++i) line += static_cast<char>(i % 255 == 10 ? 11 : i % 255);
    line += '\n';
    std::thread feeder([&] { writeAll(bridge.in, line); });
    EXPECT_EQ(readFrom(app, [&](const std::string& t) { return t.size() >= line.size(); }), line);
    feeder.join();

    const std::string reply = std::string(150'000, 'r') + "\n";
    std::thread answerer([&] { writeAll(app, reply); });
    EXPECT_EQ(readFrom(bridge.out, [&](const std::string& t) { return t.size() >= reply.size(); }), reply);
    answerer.join();

    ::close(app);  // the app ends the connection: the bridge ends at once, its input still open
    EXPECT_EQ(readToEnd(bridge.out), "");
    EXPECT_EQ(exitStatus(bridge.pid), 0);
    EXPECT_EQ(readToEnd(bridge.err), "") << "nothing is said while the app is reachable";
    bridge.closeInput();
    ::close(listener);
}

// Standard input ends while the app is still answering: the app sees the end of the stream and
// its last reply still reaches the AI app.
TEST_F(BridgeTest, AfterInputEndsTheAppsLastRepliesStillArrive) {
    const int listener = listenAtSocket();
    Process bridge = start();
    const int app = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    ASSERT_GE(app, 0);
    writeAll(bridge.in, "{\"id\":1,\"method\":\"ping\"}\n");
    bridge.closeInput();
    EXPECT_EQ(readToEnd(app), "{\"id\":1,\"method\":\"ping\"}\n") << "the app sees the end of the stream";
    writeAll(app, "{\"id\":1,\"result\":{}}\n");
    ::close(app);
    EXPECT_EQ(readToEnd(bridge.out), "{\"id\":1,\"result\":{}}\n");
    EXPECT_EQ(exitStatus(bridge.pid), 0);
    ::close(listener);
}

// The socket address holds at most 103 bytes of path on both sides: a path of 103 bytes
// connects, one of 104 is never tried, even where the system would take it.
TEST_F(BridgeTest, ASocketPathOf103BytesConnectsAndOneOf104NeverDoes) {
    for (std::size_t length : {std::size_t{103}, std::size_t{104}}) {
        SCOPED_TRACE(length);
        const std::string tail = "/corvane/mcp.sock";
        const std::string base = (scratch / ("length" + std::to_string(length))).string() + "/";
        ASSERT_LT(base.size() + tail.size(), length);
        runtime = base + std::string(length - tail.size() - base.size(), 'r');
        fs::create_directories(runtime);
        ::chmod(runtime.c_str(), 0700);
        ASSERT_EQ(socketPath().size(), length);
        const int listener = listenAtSocket();

        Process bridge = start();
        writeAll(bridge.in, "{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"ping\"}\n");
        bridge.closeInput();
        if (length == 103) {
            expectPingRelayed(bridge, listener);
        } else {
            EXPECT_EQ(jsonLines(readToEnd(bridge.out)), std::vector<nlohmann::json>{unreachableReply(1)});
        }
        EXPECT_EQ(exitStatus(bridge.pid), 0);
        ::close(listener);
    }
}

// The app installed beside the bridge is started detached (its own session, its standard
// streams away from the AI app's pipes), and the bridge connects once it listens.
TEST_F(BridgeTest, StartsTheAppInstalledBesideItAndConnectsOnceItListens) {
    const std::string bridgePath = installedBridge();
    const fs::path facts = scratch / "app-facts";
    writeScript(install / "corvane",
                "#!/usr/bin/env python3\n"
                "import os, socket\n"
                "facts = [str(os.getsid(0) == os.getpid()), os.readlink('/proc/self/fd/0'),\n"
                "         os.readlink('/proc/self/fd/1')]\n"
                "open('" +
                    facts.string() +
                    "', 'w').write(' '.join(facts))\n" +
                    listensAndAnswersOnce());
    // The link the AI app may have been given leads to the same installed copy.
    fs::create_symlink(bridgePath, scratch / "linked-corvane-mcp");

    Process bridge = start((scratch / "linked-corvane-mcp").string());
    writeAll(bridge.in, "hello\n");  // read only once connected, so nothing is lost
    EXPECT_EQ(readToEnd(bridge.out), "app got hello\n");
    EXPECT_EQ(exitStatus(bridge.pid), 0);
    EXPECT_EQ(corvane::testing::readText(facts).value_or(""), "True /dev/null /dev/null");
    bridge.closeInput();
}

// The AI app runs in the person's graphical session but starts its MCP server with a pared-down
// environment (the MCP SDK passes on only HOME, LOGNAME, PATH, SHELL, TERM and USER): the app is
// started in that session all the same, with what the bridge was given kept as it was.
TEST_F(BridgeTest, StartsTheAppInTheAIAppsGraphicalSessionWhenItsEnvironmentWasScrubbed) {
    const std::string bridgePath = installedBridge();
    const fs::path facts = scratch / "app-session";
    writeScript(install / "corvane",
                "#!/usr/bin/env python3\n"
                "import os, socket\n"
                "e = os.environ\n"
                "open('" + facts.string() + "', 'w').write(' '.join([e.get('DISPLAY', '-'), e.get('WAYLAND_DISPLAY', '-'),\n"
                "    e.get('XAUTHORITY', '-'), e.get('HOME', '-'), e.get('LOGNAME', '-')]))\n" +
                listensAndAnswersOnce());
    // The AI app: its own environment reaches the display; its server's doesn't.
    const fs::path aiApp = scratch / "ai-app";
    writeScript(aiApp, "#!/bin/sh\n"
                       "[ -n \"$AI_APP_SESSION\" ] || exec env AI_APP_SESSION=1 DISPLAY=:77 WAYLAND_DISPLAY=wayland-7 "
                       "XAUTHORITY=/session/xauth HOME=/session/home \"$0\"\n"
                       "env -i HOME='" + home.string() + "' LOGNAME=person PATH=/usr/bin:/bin XDG_RUNTIME_DIR='" +
                           runtime.string() + "' '" + bridgePath + "'\n"
                       "exit $?\n");
    Process bridge = start(aiApp.string());
    writeAll(bridge.in, "hello\n");
    EXPECT_EQ(readToEnd(bridge.out), "app got hello\n");
    EXPECT_EQ(corvane::testing::readText(facts).value_or(""),
              ":77 wayland-7 /session/xauth " + home.string() + " person");
    bridge.closeInput();
    EXPECT_EQ(exitStatus(bridge.pid), 0);
}

// The app runs but does not listen (AI access off): no second copy is started and no retries
// are waited out; the answer comes at once (the deadline only separates that from the 20 s of
// retries a launch would bring).
TEST_F(BridgeTest, ARunningAppThatDoesNotListenMeansUnreachableAtOnce) {
    installedBridge();
    fs::copy_file("/bin/sleep", install / "corvane");
    const std::string app = (install / "corvane").string();
    std::string seconds = "60";
    char* argv[] = {const_cast<char*>("corvane"), seconds.data(), nullptr};
    pid_t running = -1;
    ASSERT_EQ(::posix_spawn(&running, app.c_str(), nullptr, nullptr, argv, nullptr), 0);

    Process bridge = start((install / "corvane-mcp").string());
    writeAll(bridge.in, "{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"initialize\"}\n");
    const std::string reply = readFrom(
        bridge.out, [](const std::string& t) { return !t.empty(); }, 15s);
    EXPECT_EQ(jsonLines(reply), std::vector<nlohmann::json>{unreachableReply(1)});
    bridge.closeInput();
    EXPECT_EQ(exitStatus(bridge.pid), 0);
    ::kill(running, SIGKILL);
    exitStatus(running);
}

// The AI app goes away while the bridge waits for the app to come up: the bridge ends too
// rather than waiting out its retries.
TEST_F(BridgeTest, ParentExitEndsTheBridgeWhileItWaitsForTheApp) {
    installedBridge();
    writeScript(install / "corvane", "#!/bin/sh\nexit 0\n");  // starts, never listens
    const std::string program = (install / "corvane-mcp").string();

    int out[2];
    ASSERT_EQ(::pipe2(out, O_CLOEXEC), 0);
    const pid_t parent = ::fork();
    ASSERT_GE(parent, 0);
    if (parent == 0) {
        // The AI app: starts the bridge, lets it begin waiting, and quits.
        posix_spawn_file_actions_t actions;
        ::posix_spawn_file_actions_init(&actions);
        ::posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        std::vector<std::string> env = environment();
        std::vector<char*> envp;
        for (auto& entry : env) envp.push_back(entry.data());
        envp.push_back(nullptr);
        char* argv[] = {const_cast<char*>("corvane-mcp"), nullptr};
        pid_t child = -1;
        if (::posix_spawn(&child, program.c_str(), &actions, nullptr, argv, envp.data()) != 0) ::_exit(2);
        ::usleep(500'000);
        ::_exit(0);
    }
    ::close(out[1]);
    EXPECT_EQ(exitStatus(parent), 0);
    // The pipe's last writer is the bridge: its end shows as the end of the stream, well before
    // the retries would be over.
    const auto before = std::chrono::steady_clock::now();
    EXPECT_EQ(readToEnd(out[0], 15s), "");
    EXPECT_LT(std::chrono::steady_clock::now() - before, 15s);
    ::close(out[0]);
}

// While the app is unreachable a line is held only up to the app's own limit, a carriage return
// included: a longer one gets no answer, the next line is answered as usual, and a line that
// never ends costs no more than that limit.
TEST_F(BridgeTest, WhileUnreachableALineIsHeldOnlyUpToTheAppsLineLimit) {
    constexpr auto limit = static_cast<std::size_t>(corvane::LineFramer::defaultMaxLineBytes);
    Process bridge = start();
    writeAll(bridge.in, requestOfSize(1, limit) + "\n");
    writeAll(bridge.in, requestOfSize(2, limit + 1) + "\n");
    writeAll(bridge.in, requestOfSize(3, limit - 1) + "\r\n");
    writeAll(bridge.in, requestOfSize(4, limit) + "\r\n");
    writeAll(bridge.in, requestOfSize(5, 100) + "\n");
    // 64 MiB of one line: all but the pipe's few kilobytes have been read when the writes return.
    const std::string chunk(std::size_t{1} << 20, 'x');
    for (int i = 0; i < 64; ++i) writeAll(bridge.in, chunk);
    EXPECT_LT(peakMemory(bridge.pid), std::size_t{32} << 20);
    writeAll(bridge.in, "\n" + requestOfSize(6, 100) + "\n");
    bridge.closeInput();

    EXPECT_EQ(jsonLines(readToEnd(bridge.out)),
              (std::vector<nlohmann::json>{unreachableReply(1), unreachableReply(3), unreachableReply(5),
                                           unreachableReply(6)}));
    EXPECT_EQ(readToEnd(bridge.err), kUnreachable + "\n");
    EXPECT_EQ(exitStatus(bridge.pid), 0);
}

// Without a usable runtime folder the socket lives in the support folder. The bridge connects
// there only when the folder is this user's own and nobody else may enter it, and neither the
// folder nor the socket is a symbolic link (one could lead to any socket of ours). Otherwise it
// says why on standard error, never connects, and answers as unreachable without starting the
// app. Another owner needs root to arrange.
TEST_F(BridgeTest, InTheSupportFolderOnlyAPrivatePlaceIsConnectedTo) {
    runtime = scratch / "no-runtime";
    const fs::path support = home / ".local/share/Corvane";
    const fs::path socket = support / "mcp.sock";
    corvane::MCPSocketPath::Inputs inputs{runtime.string(), std::nullopt, home.string(), ::geteuid(), "/"};
    ASSERT_EQ(corvane::MCPSocketPath::locate(inputs)->socketPath(), socket.string());

    const auto privateFolder = [&](const fs::path& folder) {
        fs::create_directories(folder);
        ::chmod(folder.c_str(), 0700);
    };
    const auto inSupport = [&](mode_t mode, uid_t owner) {
        return [&, mode, owner] {
            privateFolder(support);
            const int listener = listenAt(socket);
            ::chmod(support.c_str(), mode);
            if (owner != ::geteuid()) {
                EXPECT_EQ(::chown(support.c_str(), owner, owner), 0);
            }
            return listener;
        };
    };
    const std::string open = " is open to other users (mode ";
    struct Case {
        std::string name;
        std::function<int()> arrange;  // the place; answers the listener the bridge must reach or not
        std::string problem;           // empty: the bridge connects
        bool needsRoot = false;
    };
    const std::vector<Case> cases = {
        {"private", inSupport(0700, ::geteuid()), ""},
        {"linked socket",
         [&] {
             privateFolder(support);
             privateFolder(scratch / "decoy");
             const int listener = listenAt(scratch / "decoy" / "agent.sock");
             fs::create_symlink(scratch / "decoy" / "agent.sock", socket);
             return listener;
         },
         socket.string() + " is a symbolic link."},
        {"linked folder",
         [&] {
             privateFolder(scratch / "elsewhere");
             const int listener = listenAt(scratch / "elsewhere" / "mcp.sock");
             fs::create_directories(support.parent_path());
             fs::create_directory_symlink(scratch / "elsewhere", support);
             return listener;
         },
         support.string() + " is a symbolic link."},
        {"group may write", inSupport(0770, ::geteuid()), support.string() + open + "0770, not 0700)."},
        {"others may write", inSupport(0702, ::geteuid()), support.string() + open + "0702, not 0700)."},
        {"others may enter", inSupport(0755, ::geteuid()), support.string() + open + "0755, not 0700)."},
        {"another owner", inSupport(0700, 65534), support.string() + " belongs to another user.", true},
        {"socket of another owner",
         [&] {
             const int listener = inSupport(0700, ::geteuid())();
             EXPECT_EQ(::lchown(socket.c_str(), 65534, 65534), 0);
             return listener;
         },
         socket.string() + " belongs to another user.", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && ::geteuid() != 0) continue;
        fs::remove_all(home / ".local");
        fs::remove_all(scratch / "decoy");
        fs::remove_all(scratch / "elsewhere");
        const int listener = c.arrange();

        Process bridge = start();
        writeAll(bridge.in, "{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"ping\"}\n");
        bridge.closeInput();
        if (c.problem.empty()) {
            expectPingRelayed(bridge, listener);
            EXPECT_EQ(readToEnd(bridge.err), "");
        } else {
            EXPECT_EQ(jsonLines(readToEnd(bridge.out)), std::vector<nlohmann::json>{unreachableReply(1)});
            EXPECT_EQ(readToEnd(bridge.err), "corvane-mcp won't connect: " + c.problem + "\n" + kUnreachable + "\n");
            EXPECT_FALSE(hasPendingConnection(listener));
        }
        EXPECT_EQ(exitStatus(bridge.pid), 0);
        ::close(listener);
    }
}

// A listener that runs as another user gets no byte: the bridge answers as if the app were
// unreachable. Needs root to make such a listener.
TEST_F(BridgeTest, AListenerOfAnotherUserIsNeverTalkedTo) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to listen as another user";
    fs::create_directories(runtime / "corvane");
    ::chmod((runtime / "corvane").c_str(), 0700);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath().c_str(), sizeof(address.sun_path) - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    // The peer credentials a client sees are those of the listener when it called listen().
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t other = ::fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0 || ::listen(fd, 4) != 0) ::_exit(2);
        (void)!::write(ready[1], "x", 1);
        const int peer = ::accept(fd, nullptr, nullptr);
        char byte;
        const ssize_t n = peer >= 0 ? ::read(peer, &byte, 1) : -1;
        ::_exit(n == 0 ? 0 : 3);  // 0: the bridge closed without sending anything
    }
    char byte;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);

    Process bridge = start();
    writeAll(bridge.in, "{\"jsonrpc\":\"2.0\",\"id\":9,\"method\":\"initialize\"}\n");
    bridge.closeInput();
    EXPECT_EQ(jsonLines(readToEnd(bridge.out)), std::vector<nlohmann::json>{unreachableReply(9)});
    EXPECT_EQ(exitStatus(bridge.pid), 0);
    EXPECT_EQ(exitStatus(other), 0);
    ::close(fd);
}

// Started with no parent (here as the first process of a fresh process namespace, whose parent
// id reads 0): the refusal on standard error, status 1, nothing on standard output.
TEST_F(BridgeTest, WithoutAParentItRefusesToRun) {
    int out[2], err[2], status[2];
    ASSERT_EQ(::pipe2(out, O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(err, O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(status, O_CLOEXEC), 0);
    const pid_t outer = ::fork();
    ASSERT_GE(outer, 0);
    if (outer == 0) {
        if (::unshare(CLONE_NEWPID) != 0) ::_exit(77);
        posix_spawn_file_actions_t actions;
        ::posix_spawn_file_actions_init(&actions);
        ::posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        ::posix_spawn_file_actions_adddup2(&actions, err[1], 2);
        char* argv[] = {const_cast<char*>("corvane-mcp"), nullptr};
        char* envp[] = {nullptr};
        pid_t child = -1;
        if (::posix_spawn(&child, CORVANE_MCP_BRIDGE, &actions, nullptr, argv, envp) != 0) ::_exit(78);
        ::_exit(exitStatus(child));
    }
    ::close(out[1]);
    ::close(err[1]);
    const int code = exitStatus(outer);
    if (code == 77) GTEST_SKIP() << "no permission to make a process namespace";
    EXPECT_EQ(code, 1);
    EXPECT_EQ(readToEnd(err[0]),
              "corvane-mcp must be started by an AI app (Claude, Cursor, \u2026), not on its own.\n");
    EXPECT_EQ(readToEnd(out[0]), "");
}

}  // namespace
