/*
 * Starts a program with posix_spawn and exchanges JSON with it, one message to a line. A pid above
 * 0 tells the caller that the spawn worked. Sending writes straight to the pipe, while receiving
 * gathers output in a buffer that outlives the call, since one read may stop in mid-line or bring
 * several lines.
 */
#pragma once
// The app's MCP bridge as an AI app starts it: pipes for its standard input and output, an
// environment that names only the session's runtime folder. It ends with the object.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "Support/WriteAll.h"

namespace corvane::testing {

struct MCPBridge {
    MCPBridge(const std::string& program, const std::filesystem::path& runtime) {
        int in[2], out[2];
        // Close-on-exec keeps the four pipe ends out of the child; the copies dup2 makes on 0 and
        // 1 don't carry the flag and stay open there.
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        ::posix_spawn_file_actions_init(&actions);
        ::posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        ::posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        const std::string runtimeVariable = "XDG_RUNTIME_DIR=" + runtime.string();
        char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
        char* envp[] = {const_cast<char*>("PATH=/usr/bin:/bin"), const_cast<char*>(runtimeVariable.c_str()), nullptr};
        if (::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp) != 0) pid = -1;
        ::posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        input = in[1];
        output = out[0];
    }
    // A copy would close the same descriptors and signal the same process a second time.
    MCPBridge(const MCPBridge&) = delete;
    MCPBridge& operator=(const MCPBridge&) = delete;
    ~MCPBridge() {
        if (input >= 0) ::close(input);
        if (output >= 0) ::close(output);
        // The guard matters: kill with -1 would signal every process the user may signal.
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
    }
    bool send(const nlohmann::json& message) { return writeAll(input, message.dump() + "\n") == 0; }
    // The next line it writes, or nothing within the limit.
    std::optional<nlohmann::json> receive(std::chrono::seconds limit = std::chrono::seconds(30)) {
        // Fixed once, so output that trickles in without a newline can't stretch the limit.
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (buffer.find('\n') == std::string::npos) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return std::nullopt;
            pollfd readable{output, POLLIN, 0};
            // A timeout or an interrupted wait goes back to the loop's head, where the deadline
            // decides.
            if (::poll(&readable, 1, static_cast<int>(left.count())) <= 0) continue;
            char chunk[4096];
            const ssize_t n = ::read(output, chunk, sizeof(chunk));
            // 0 is the end of the output: the result is empty without waiting out the limit.
            if (n <= 0) return std::nullopt;
            buffer.append(chunk, static_cast<std::size_t>(n));
        }
        const auto end = buffer.find('\n');
        // Without exceptions, a malformed line comes back as a discarded value, not as nullopt.
        auto line = nlohmann::json::parse(buffer.substr(0, end), nullptr, false);
        // With "{}\n[1" buffered, end is 2: "{}" is returned and "[1" waits for the next call.
        buffer.erase(0, end + 1);
        return line;
    }
    // The first thing an AI app says: who it is, which makes the app ask the person.
    bool introduce(const std::string& name, const std::string& version = "1.0") {
        return send({{"jsonrpc", "2.0"},
                     {"id", 1},
                     {"method", "initialize"},
                     {"params",
                      {{"protocolVersion", "2025-06-18"},
                       {"capabilities", nlohmann::json::object()},
                       {"clientInfo", {{"name", name}, {"version", version}}}}}});
    }

    pid_t pid = -1;
    int input = -1;
    int output = -1;
    std::string buffer;
};

}  // namespace corvane::testing
