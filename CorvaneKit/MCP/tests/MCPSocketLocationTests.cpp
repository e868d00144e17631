/*
 * Checks where the app puts its socket, how long the path may be, and that preparing it creates a
 * folder only its owner can enter. The paths depend on environment variables, so the second test
 * sets them for one block at a time and works in a scratch folder.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "MCP/MCPSocketLocation.h"
#include "Support/MCPSocketPath.h"
#include "Support/tests/ScratchFolder.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using testing::ScopedEnv;
using testing::ScratchFolder;

TEST(MCPSocketLocation, TheSocketIsAFileDirectlyInTheFolder) {
    EXPECT_EQ(MCPSocketLocation::fileName, "mcp.sock");
    const fs::path socket = MCPSocketLocation::url("/home/a/.local/share/Corvane");
    EXPECT_EQ(socket, fs::path("/home/a/.local/share/Corvane/mcp.sock"));
    EXPECT_EQ(socket.filename(), "mcp.sock");
    // The limit is inclusive: a path of 103 bytes fits and one of 104 doesn't.
    EXPECT_TRUE(MCPSocketLocation::fitsSocketAddress(std::string(103, 'x')));
    EXPECT_FALSE(MCPSocketLocation::fitsSocketAddress(std::string(104, 'x')));
}

// The app's side makes the folder owner-only and lands on the very path the bridge computes.
TEST(MCPSocketLocation, PreparedPathIsTheSharedRuleWithItsFolderMadePrivate) {
    ScratchFolder scratch;
    const fs::path runtime = scratch / "run";
    // The mode of a new folder depends on the umask, so it is then set explicitly.
    fs::create_directory(runtime);
    ::chmod(runtime.c_str(), 0700);
    {
        ScopedEnv env("XDG_RUNTIME_DIR", runtime.string());
        auto prepared = MCPSocketLocation::preparedURL();
        ASSERT_TRUE(prepared) << prepared.error().message();
        EXPECT_EQ(*prepared, runtime / "corvane" / "mcp.sock");
        EXPECT_EQ(prepared->string(), MCPSocketPath::socketPath());
        EXPECT_EQ(testing::modeOf(runtime / "corvane"), 0700u);
    }
    {
        // A relative runtime directory is passed over in favour of the data folder, which doesn't
        // exist yet and is created on the way.
        ScopedEnv env("XDG_RUNTIME_DIR", "relative");
        ScopedEnv data("XDG_DATA_HOME", (scratch / "data").string());
        auto prepared = MCPSocketLocation::preparedURL();
        ASSERT_TRUE(prepared) << prepared.error().message();
        EXPECT_EQ(*prepared, scratch / "data" / "Corvane" / "mcp.sock");
        EXPECT_EQ(testing::modeOf(scratch / "data" / "Corvane"), 0700u);
    }
}

}  // namespace
}  // namespace corvane
