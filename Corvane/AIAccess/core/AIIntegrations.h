#pragma once
// Started with --mcp, the app is only the way an AI app reaches the MCP bridge: the process
// becomes the bridge at once.
#include <filesystem>
#include <span>
#include <string_view>

namespace corvane {

struct AIIntegrations {
    // True when the arguments after the program's path ask for the bridge.
    static bool wantsBridge(std::span<const std::string_view> arguments);
    // The bridge beside the app once installed, or in the build tree's bridge folder.
    static std::filesystem::path bridgeExecutable(const std::filesystem::path& appExecutable);
    // Replaces the process with the bridge when the arguments ask for it; on failure writes
    // "Corvane: couldn't start corvane-mcp." to standard error and exits with status 1. Returns
    // only when the bridge is not asked for.
    static void start(std::span<const std::string_view> arguments, const std::filesystem::path& appExecutable);
};

}  // namespace corvane
