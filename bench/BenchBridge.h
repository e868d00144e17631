#pragma once
// The corvane-mcp bridge of this build, started the way an AI app starts it: pipes on its
// standard input and output, this process's environment.
#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace corvane::bench {

struct BridgeProcess {
    int in = -1;   // the bridge's standard input
    int out = -1;  // its standard output
    pid_t pid = -1;
};

// The bridge beside this build's bench folder.
inline std::filesystem::path bridgeExecutable() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "corvane-mcp" / "corvane-mcp";
}

inline BridgeProcess startBridge(const std::filesystem::path& bridge = bridgeExecutable()) {
    int in[2], out[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) std::abort();
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    ::posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    char* argv[] = {const_cast<char*>("corvane-mcp"), nullptr};
    BridgeProcess process;
    if (::posix_spawn(&process.pid, bridge.c_str(), &actions, nullptr, argv, environ) != 0) std::abort();
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    process.in = in[1];
    process.out = out[0];
    return process;
}

}  // namespace corvane::bench
