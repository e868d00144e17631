// The app's MCP host as an AI app meets it: a fresh corvane-mcp per run, initialize and
// tools/list through it to the real listener, peer checks and host (known app, stand-in mail
// tools); and the admission of a client by itself: the relay check, the /proc walk and the
// executables' digests, warm (cached). Prints the p95 of each; the targets are 20 ms and 30 ms.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/post.hpp>

#include "AIAccess/core/MCPHost.h"
#include "AIAccess/core/MCPPeerInspector.h"
#include "AIAccess/core/MCPPromptPresenter.h"
#include "AIAccess/core/MCPPrompter.h"
#include "MCP/MCPSocketLocation.h"
#include "MCP/ProcProcessTable.h"
#include "Support/Clock.h"
#include "BenchBridge.h"
#include "Support/WriteAll.h"

namespace {

namespace fs = std::filesystem;
using namespace corvane;

// Every app that asks is allowed to see metadata.
class AllowingPresenter final : public MCPPromptPresenter {
public:
    // Answers inside the call itself, so no wait for a person enters the measured time.
    void present(const MCPPromptRequest&, std::function<void(MCPPromptAnswer)> answer) override {
        answer(MCPPromptAnswer{true, {"readMetadata"}});
    }
    void dismiss() override {}
};

// The path that gets started and the path the inspectors are given as a relay must be the same
// file, so both come from here.
fs::path bridgePath() { return bench::bridgeExecutable(); }

// Runs the real host in this process on three event loops, each with its own thread. The host is
// made, configured and released on the main loop's thread through onMain; the benchmark's thread
// only waits for it.
struct Host {
    Host() {
        std::string pattern = (fs::temp_directory_path() / "corvane-host-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        folder = pattern;
        ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
        // The threads start after the environment is changed, since setenv must not race with
        // other threads reading it. The work guards already exist by now, so run() doesn't return
        // for lack of work.
        mainThread = std::thread([this] { main.run(); });
        listenerThread = std::thread([this] { listener.run(); });
        filesThread = std::thread([this] { files.run(); });
        auto clock = std::make_shared<SystemClock>();
        prompter = MCPPrompter::make(main.get_executor(), clock, presenter, [] { return false; });
        inspector = std::make_shared<MCPPeerInspector>(std::vector<fs::path>{bridgePath()}, std::make_shared<ProcProcessTable>());
        const auto socket = MCPSocketLocation::preparedURL();
        if (!socket) std::abort();
        // onMain returns only when the lambda has finished, so capturing the local clock and
        // socket by reference holds.
        onMain([&] {
            host = MCPHost::make({.main = main.get_executor(),
                                  .listener = listener.get_executor(),
                                  .files = files.get_executor(),
                                  .clock = clock,
                                  .supportFolder = folder / "support",
                                  .socketPath = *socket,
                                  .serverVersion = "1.0",
                                  .isLocked = [] { return false; },
                                  .prompter = prompter,
                                  .isTrustedRelay = [this](int pid) { return inspector->isTrustedRelay(pid); },
                                  .identify = [this](int pid) { return inspector->identity(pid); },
                                  .tools = nullptr,
                                  .showError = {}});
            auto policy = host->policy();
            policy.isEnabled = true;
            host->updatePolicy(policy);
            // Checked right after the policy is enabled: without a listener there would be nothing
            // to measure, so the bench stops here.
            if (!host->isListening()) std::abort();
        });
    }
    // The order matters. The host is released first, on its own loop, while all three loops still
    // run. Then the guards go and the loops are stopped, so that the joins can return; destroying
    // a thread that is still joinable would end the process. The folder is removed last, when no
    // loop thread can be using it.
    ~Host() {
        onMain([&] { host.reset(); });
        mainWork.reset();
        listenerWork.reset();
        filesWork.reset();
        main.stop();
        listener.stop();
        files.stop();
        mainThread.join();
        listenerThread.join();
        filesThread.join();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    // Runs `work` on the main loop's thread and blocks until it is done, which is what lets the
    // posted lambda capture by reference. Calling it from that thread would deadlock: the wait
    // would hold up the only thread that could run the work.
    template <class F>
    void onMain(F work) {
        std::promise<void> done;
        asio::post(main, [&] {
            work();
            done.set_value();
        });
        done.get_future().wait();
    }

    fs::path folder;
    asio::io_context main;
    // Keeps run() from returning while the loop is idle; the destructor resets it.
    asio::executor_work_guard<asio::io_context::executor_type> mainWork = asio::make_work_guard(main);
    asio::io_context listener;
    asio::executor_work_guard<asio::io_context::executor_type> listenerWork = asio::make_work_guard(listener);
    asio::io_context files;
    asio::executor_work_guard<asio::io_context::executor_type> filesWork = asio::make_work_guard(files);
    std::thread mainThread;
    std::thread listenerThread;
    std::thread filesThread;
    AllowingPresenter presenter;
    std::shared_ptr<MCPPrompter> prompter;
    std::shared_ptr<MCPPeerInspector> inspector;
    std::shared_ptr<MCPHost> host;
};

// Built at the first call and kept until the process exits, so later calls reuse the running host.
Host& shared() {
    static Host host;
    return host;
}

// Takes one line, without its newline, and leaves the bytes after it in `buffer` for the next
// call, so a caller must pass the same buffer for the same descriptor. End of stream or a read
// error gives false, even if part of a line had arrived.
bool readLine(int fd, std::string& buffer, std::string& line) {
    char chunk[65536];
    for (;;) {
        // The buffer is searched before reading because one read may bring two replies; reading
        // first could block on a reply already here.
        if (const auto end = buffer.find('\n'); end != std::string::npos) {
            line = buffer.substr(0, end);
            buffer.erase(0, end + 1);
            return true;
        }
        const ssize_t n = ::read(fd, chunk, sizeof(chunk));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        buffer.append(chunk, static_cast<std::size_t>(n));
    }
}

// Sorts the caller's samples in place and picks percentiles by index. With 200 runs, p50 is
// element 100 and p95 element 190, counted from zero. With no samples, as when the first run
// fails, it prints nothing.
void report(benchmark::State& state, std::vector<double>& millis, const char* label) {
    if (millis.empty()) return;
    std::sort(millis.begin(), millis.end());
    const double p50 = millis[millis.size() / 2];
    const double p95 = millis[std::min(millis.size() - 1, millis.size() * 95 / 100)];
    state.counters["p50_ms"] = p50;
    state.counters["p95_ms"] = p95;
    std::printf("%s: p50 %.3f ms, p95 %.3f ms over %zu runs\n", label, p50, p95, millis.size());
}

void BM_InitializeAndToolsListThroughBridge(benchmark::State& state) {
    // Starts the host before the loop, so its setup isn't part of the first run.
    shared();
    const std::string bridge = bridgePath().string();
    // The three messages go out in one write, but the middle one is a notification without an id
    // and gets no reply, so two lines are read back.
    const std::string requests =
        "{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"initialize\",\"params\":{\"protocolVersion\":\"2025-06-18\","
        "\"capabilities\":{},\"clientInfo\":{\"name\":\"bench\",\"version\":\"1\"}}}\n"
        "{\"jsonrpc\":\"2.0\",\"method\":\"notifications/initialized\"}\n"
        "{\"jsonrpc\":\"2.0\",\"id\":2,\"method\":\"tools/list\"}\n";
    std::vector<double> millis, listing;
    for (auto _ : state) {
        // Taken before the bridge starts, so process launch and the connection to the host count
        // in the total.
        const auto start = std::chrono::steady_clock::now();
        const auto process = bench::startBridge(bridge);
        std::string buffer, initialized, listed;
        if (writeAll(process.in, requests) != 0 || !readLine(process.out, buffer, initialized)) {
            state.SkipWithError("initialize wasn't answered");
            break;
        }
        // tools/list was already sent by this point, so the second figure is the further wait
        // after the first reply, not a full round trip. If both replies arrive in one read, it is
        // close to zero.
        const auto admitted = std::chrono::steady_clock::now();
        if (!readLine(process.out, buffer, listed) || listed.find("list_mailboxes") == std::string::npos) {
            state.SkipWithError("no tool list came back");
            break;
        }
        // Taken before the pipes are closed and the process is ended and reaped, so the printed
        // percentiles leave that out, while the framework's own time per iteration includes it.
        const auto end = std::chrono::steady_clock::now();
        millis.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        listing.push_back(std::chrono::duration<double, std::milli>(end - admitted).count());
        ::close(process.in);
        ::close(process.out);
        ::kill(process.pid, SIGTERM);
        ::waitpid(process.pid, nullptr, 0);
    }
    report(state, millis, "start of corvane-mcp, initialize + tools/list (target p95 <= 20 ms)");
    // report sorted only `millis`; this list needs its own sort before the p95 index means
    // anything.
    std::sort(listing.begin(), listing.end());
    if (!listing.empty())
        std::printf("  of which tools/list after initialize: p95 %.3f ms\n",
                    listing[std::min(listing.size() - 1, listing.size() * 95 / 100)]);
}

// Uses its own inspector and needs neither the host nor a socket. A timed pass makes the two calls
// that Host wires in as isTrustedRelay and identify.
void BM_AdmissionWarm(benchmark::State& state) {
    const MCPPeerInspector inspector({bridgePath()}, std::make_shared<ProcProcessTable>());
    // This process stands in for the relay; the first walk fills the digests.
    benchmark::DoNotOptimize(inspector.identity(::getpid()));
    std::vector<double> millis;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(inspector.isTrustedRelay(::getpid()));
        benchmark::DoNotOptimize(inspector.identity(::getpid()));
        millis.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    report(state, millis, "admission of a client, warm (target p95 <= 30 ms)");
}

// Real time is needed because much of the work happens in the bridge process and on the host's
// threads, which this thread's CPU time doesn't show. The fixed count sets the number of samples
// behind the p95 and the number of processes started.
BENCHMARK(BM_InitializeAndToolsListThroughBridge)->Iterations(200)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AdmissionWarm)->Iterations(500)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
