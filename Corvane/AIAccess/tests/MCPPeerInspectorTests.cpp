#include <gtest/gtest.h>
#include <unistd.h>

#include <map>

#include "AIAccess/core/MCPPeerInspector.h"
#include "MCP/ProcProcessTable.h"
#include "Support/tests/ScratchFolder.h"

namespace corvane {
namespace {

// The real /proc, counting the executables it hashes.
class CountingProcessTable final : public MCPProcessTable {
public:
    std::optional<MCPProcessSnapshot> snapshot(std::int32_t pid) const override { return real_.snapshot(pid); }
    std::optional<std::string> executableSHA256(std::int32_t pid) const override {
        ++hashed;
        return real_.executableSHA256(pid);
    }
    mutable int hashed = 0;

private:
    ProcProcessTable real_;
};

TEST(MCPPeerInspector, OnlyTheInstalledBridgeIsTrusted) {
    char self[4096];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof(self) - 1);
    ASSERT_GT(length, 0);
    self[length] = '\0';
    testing::ScratchFolder scratch;
    const MCPPeerInspector ours({self}, std::make_shared<ProcProcessTable>());
    EXPECT_TRUE(ours.isTrustedRelay(::getpid()));
    EXPECT_FALSE(ours.isTrustedRelay(::getppid()));
    // A copy elsewhere is another program.
    const auto copy = scratch.path() / "corvane-mcp";
    std::filesystem::copy_file(self, copy);
    const MCPPeerInspector copied({copy}, std::make_shared<ProcProcessTable>());
    EXPECT_FALSE(copied.isTrustedRelay(::getpid()));
    EXPECT_FALSE(MCPPeerInspector({}, std::make_shared<ProcProcessTable>()).isTrustedRelay(::getpid()));
}

TEST(MCPPeerInspector, AKnownAppIsIdentifiedAgainWithoutHashingItsProgramAgain) {
    auto table = std::make_shared<CountingProcessTable>();
    const MCPPeerInspector inspector({}, table);
    // This test process stands in for the relay: its ancestors are hashed once.
    const MCPClientIdentity first = inspector.identity(::getpid());
    const int hashedFirst = table->hashed;
    ASSERT_GT(hashedFirst, 0);
    EXPECT_EQ(inspector.identity(::getpid()), first);
    EXPECT_EQ(table->hashed, hashedFirst);
}

}  // namespace
}  // namespace corvane
