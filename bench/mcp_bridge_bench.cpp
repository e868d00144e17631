// tools/call round trips as an AI app sees them: through corvane-mcp and the app's socket to a
// real MCPServerSession whose stub delegate does no mail work, beside the same calls made on the
// socket directly (the floor without the bridge). Prints the p50 of each; the target through
// the bridge is at most 1 ms.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "../tests/fixtures/mcp/MCPTestHost.h"
#include "BenchBridge.h"
#include "Support/WriteAll.h"

namespace {

namespace fs = std::filesystem;

// The same bytes are sent for each call. Reusing id 2 is unambiguous because the next call is
// written only after the previous reply has been read.
const std::string kCall =
    "{\"jsonrpc\":\"2.0\",\"id\":2,\"method\":\"tools/call\",\"params\":{\"name\":\"list_mailboxes\","
    "\"arguments\":{}}}\n";

// One reply line (the stream carries nothing else between calls).
bool readLine(int fd, std::string& line) {
    line.clear();
    char buffer[4096];
    // Stops only when the last byte received is a newline, so a reply longer than the buffer is
    // gathered over several reads. With two calls in flight, a read ending inside the second reply
    // would keep this waiting, so callers keep to one.
    while (line.empty() || line.back() != '\n') {
        const ssize_t n = ::read(fd, buffer, sizeof(buffer));
        if (n < 0 && errno == EINTR) continue;
        // Zero means the other end closed. The line may then hold part of a reply, so callers must
        // not use it after false.
        if (n <= 0) return false;
        line.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
}

// A private runtime folder with the test host listening in it, served on its own thread.
struct Host {
    Host() {
        // mkdtemp writes the final name over the X characters in place, so this must be a mutable
        // string and the folder is taken from it afterwards.
        std::string pattern = (fs::temp_directory_path() / "corvane-mcp-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        folder = pattern;
        ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
        // Created after XDG_RUNTIME_DIR is set, so that the variable already names the private
        // folder when the host starts listening.
        host = std::make_unique<corvane::testing::MCPTestHost>(io);
        if (!host->listening()) std::abort();
        // Started last: run() returns once the context has no work left, so the host has to be
        // listening by then.
        thread = std::thread([this] { io.run(); });
    }
    ~Host() {
        // The order matters: stop() makes run() return, join() waits for that, and only then is
        // the folder deleted. Destroying a thread that is still joinable would end the program.
        io.stop();
        thread.join();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    fs::path folder;
    // Declared before the host that is built on it, so it is destroyed after the host.
    asio::io_context io;
    std::unique_ptr<corvane::testing::MCPTestHost> host;
    std::thread thread;
};

// Built on the first call and shared by both benchmarks until the process exits.
Host& host() {
    static Host shared;
    return shared;
}

// Plain descriptors with no destructor: whoever opens a channel must pass it to close() once. On a
// direct connection both ends are the same descriptor and bridge stays -1.
struct Channel {
    int in = -1;   // requests go here
    int out = -1;  // replies come from here
    pid_t bridge = -1;
};

// Both messages go out in one write, yet only one line is read back, since a JSON-RPC notification
// gets no reply. Anything but a result aborts, as no figure would mean anything after that.
void handshake(const Channel& channel) {
    std::string line;
    if (corvane::writeAll(
            channel.in,
            "{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"initialize\",\"params\":{\"protocolVersion\":"
            "\"2025-06-18\",\"capabilities\":{},\"clientInfo\":{\"name\":\"bench\",\"version\":\"1\"}}}\n"
            "{\"jsonrpc\":\"2.0\",\"method\":\"notifications/initialized\"}\n") != 0 ||
        !readLine(channel.out, line) || line.find("\"result\"") == std::string::npos)
        std::abort();
}

// Relies on host() having run already; it does not call it itself.
Channel throughBridge() {
    const auto bridge = corvane::bench::startBridge();
    return Channel{bridge.in, bridge.out, bridge.pid};
}

Channel direct() {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address is zeroed above, so copying at most one byte less than the array keeps the path
    // null-terminated.
    std::strncpy(address.sun_path, host().host->path().c_str(), sizeof(address.sun_path) - 1);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) std::abort();
    return Channel{fd, fd, -1};
}

void close(Channel& channel) {
    ::close(channel.in);
    // A direct channel has one descriptor for both ways. Closing it twice could hit a number that
    // the host's thread has since been given for something else.
    if (channel.out != channel.in) ::close(channel.out);
    // Waiting after the signal reaps the child, so no zombie is left behind.
    if (channel.bridge > 0) {
        ::kill(channel.bridge, SIGTERM);
        ::waitpid(channel.bridge, nullptr, 0);
    }
}

void roundTrips(benchmark::State& state, Channel (*open)(), const char* label) {
    // Must come before open(): it sets the runtime folder and starts the listener that the channel
    // connects to.
    host();
    Channel channel = open();
    handshake(channel);
    std::vector<double> micros;
    std::string line;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // The clock covers writing the request and reading its whole reply line; connecting and
        // the handshake stay outside.
        if (corvane::writeAll(channel.in, kCall) != 0 || !readLine(channel.out, line)) {
            state.SkipWithError("the connection ended");
            break;
        }
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    // Comes before the early return, so the channel is released even when the first call failed.
    close(channel);
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    // With 5000 samples these are the sorted values at index 2500 and index 4950.
    const double p50 = micros[micros.size() / 2];
    const double p99 = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
    state.counters["p50_us"] = p50;
    state.counters["p99_us"] = p99;
    std::printf("%s: tools/call round trip p50 %.3f ms, p99 %.3f ms over %zu calls\n", label, p50 / 1000,
                p99 / 1000, micros.size());
}

void BM_ToolCallThroughBridge(benchmark::State& state) {
    roundTrips(state, throughBridge, "through corvane-mcp (target p50 <= 1 ms)");
}
void BM_ToolCallOnSocketDirectly(benchmark::State& state) {
    roundTrips(state, direct, "on the socket directly (no bridge)");
}

// A fixed iteration count skips the library's trial runs, so the function opens one channel and
// prints one summary per repetition.
BENCHMARK(BM_ToolCallThroughBridge)->Iterations(5000)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ToolCallOnSocketDirectly)->Iterations(5000)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
