// The app's process without a window: started for the MCP bridge, it becomes the bridge.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "Support/Uuid.h"

namespace corvane {
namespace {

TEST(AppProcess, StartedWithMcpItBecomesTheBridgeWithoutTakingTheOutbox) {
    const auto home = std::filesystem::temp_directory_path() / ("corvane-mcp-launch-" + Uuid::random().string());
    std::filesystem::create_directories(home);
    // No display and no bus: the bridge needs neither, and no window may open.
    const std::string command = "cd / && env -i PATH=/usr/bin:/bin HOME='" + home.string() + "' XDG_DATA_HOME='" +
                                (home / "data").string() + "' XDG_CONFIG_HOME='" + (home / "config").string() +
                                "' XDG_RUNTIME_DIR='" + (home / "run").string() + "' '" + CORVANE_APP_PROGRAM +
                                "' --mcp </dev/null 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    std::array<char, 256> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe)) output += buffer.data();
    ::pclose(pipe);

    // The bridge's own answer when no app listens.
    EXPECT_NE(output.find("Corvane isn't reachable."), std::string::npos) << output;
    EXPECT_FALSE(std::filesystem::exists(home / "data" / "Corvane" / "Outbox" / "owner.lock"));
    std::filesystem::remove_all(home);
}

}  // namespace
}  // namespace corvane
