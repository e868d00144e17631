/*
 * Looks for --mcp among the arguments and, when it is there, turns the running process into the
 * bridge program with execve, so no later app startup runs in it.
 */
#include "AIAccess/core/AIIntegrations.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "Platform/StartEnvironment.h"

namespace corvane {

bool AIIntegrations::wantsBridge(std::span<const std::string_view> arguments) {
    // The first is the program's own path, whatever it reads.
    return arguments.size() > 1 &&
           std::ranges::find(arguments.subspan(1), std::string_view("--mcp")) != arguments.subspan(1).end();
}

std::filesystem::path AIIntegrations::bridgeExecutable(const std::filesystem::path& appExecutable) {
    const auto folder = appExecutable.parent_path();
    std::error_code error;
    // The error_code overload reports a missing path as false instead of throwing, so the build
    // tree is tried next: /b/app/corvane leads to /b/corvane-mcp/corvane-mcp.
    if (auto beside = folder / "corvane-mcp"; std::filesystem::is_regular_file(beside, error)) return beside;
    return folder.parent_path() / "corvane-mcp" / "corvane-mcp";
}

void AIIntegrations::start(std::span<const std::string_view> arguments, const std::filesystem::path& appExecutable) {
    if (!wantsBridge(arguments)) return;
    const auto bridge = bridgeExecutable(appExecutable).string();
    char* const argv[] = {const_cast<char*>(bridge.c_str()), nullptr};
    ::execve(bridge.c_str(), argv, StartEnvironment::block());
    // Reached only when execve failed, because on success it does not return.
    std::fputs("Corvane: couldn't start corvane-mcp.\n", stderr);
    std::exit(1);
}

}  // namespace corvane
