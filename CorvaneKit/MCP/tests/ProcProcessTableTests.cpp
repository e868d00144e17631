#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "MCP/MCPClientIdentification.h"
#include "MCP/ProcProcessTable.h"
#include "Support/FileContents.h"
#include "Support/Hex.h"
#include "Support/SHA256.h"

namespace corvane {
namespace {

// The test process as the real /proc shows it.
TEST(ProcProcessTable, ReadsThisProcess) {
    const ProcProcessTable table;
    const auto self = table.snapshot(::getpid());
    ASSERT_TRUE(self.has_value());
    EXPECT_EQ(self->pid, ::getpid());
    EXPECT_EQ(self->parentPID, ::getppid());
    EXPECT_EQ(self->executableName(), "mcp_tests");
    EXPECT_TRUE(self->executablePath.starts_with('/'));
    ASSERT_FALSE(self->arguments.empty());
    EXPECT_TRUE(self->arguments[0].ends_with("mcp_tests"));

    const auto now = std::chrono::duration_cast<std::chrono::microseconds>(
                         corvane::currentDate().time_since_epoch())
                         .count();
    EXPECT_LE(self->startTime, static_cast<std::uint64_t>(now) + 1'000'000);
    EXPECT_GT(self->startTime, static_cast<std::uint64_t>(now) - 3600ull * 1'000'000);
    const auto again = table.snapshot(::getpid());
    ASSERT_TRUE(again.has_value());
    EXPECT_TRUE(again->isSameProcess(*self));

    const auto image = readFileContents("/proc/self/exe");
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(table.executableSHA256(::getpid()), hexBytes(SHA256::hash(*image), HexCase::lower));

    EXPECT_EQ(table.snapshot(0), std::nullopt);
    EXPECT_EQ(table.snapshot(-5), std::nullopt);

    // Identifying this process as if it were the relay reads its parents without a dead end
    // about the relay itself.
    const MCPClientIdentity id = MCPClientIdentification::identify(table, ::getpid());
    EXPECT_NE(id.executablePath, "The relay exited before it could be identified.");
    EXPECT_FALSE(id.key.empty());
}

// A script argument names a regular file, resolved to its real path with its digest; anything
// else (a pipe, a folder, nothing) is no file to identify an app by.
TEST(ProcProcessTable, FindsALaunchersScriptFile) {
    const ProcProcessTable table;
    const auto folder = std::filesystem::temp_directory_path() / ("corvane-script-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "sub");
    { std::ofstream(folder / "server.js") << "console.log('hi')\n"; }
    std::filesystem::create_symlink(folder / "server.js", folder / "link.js");
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    const std::string real = std::filesystem::canonical(folder / "server.js").string();
    const std::string digest = hexBytes(SHA256::hash(std::string("console.log('hi')\n")), HexCase::lower);

    for (const auto& argument : {folder / "server.js", folder / "link.js", folder / "sub" / ".." / "server.js"}) {
        const auto found = table.scriptFile(::getpid(), argument.string());
        ASSERT_TRUE(found) << argument;
        EXPECT_EQ(found->path, real);
        EXPECT_EQ(found->sha256, digest);
    }
    // Relative to the process's own working directory.
    const auto cwd = std::filesystem::current_path();
    const auto relative = std::filesystem::relative(folder / "server.js", cwd);
    EXPECT_EQ(table.scriptFile(::getpid(), relative.string())->path, real);
    EXPECT_EQ(table.snapshot(::getpid())->workingDirectory, cwd.string());
    for (const auto& argument : {folder / "pipe", folder / "sub", folder / "missing.js"})
        EXPECT_EQ(table.scriptFile(::getpid(), argument.string()), std::nullopt) << argument;
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace corvane
