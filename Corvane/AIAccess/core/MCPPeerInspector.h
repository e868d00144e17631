#pragma once
// The two questions a peer on the MCP socket raises: is it this app's own bridge, and which AI
// app started it. The bridge is recognised by the executable its process runs; the AI app by
// the /proc chain above the bridge, whose executables are hashed. A hash is kept per executable
// file (device, inode, size, change time), so a known AI app is admitted without reading its
// program again.
#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "MCP/MCPClientIdentity.h"
#include "MCP/MCPProcessTable.h"

namespace corvane {

class MCPPeerInspector final : public MCPProcessTable {
public:
    // `bridges`: the bridge executables this app accepts (resolved to their real paths);
    // `processes`: the process table (/proc in the app); `root`: where /proc lives.
    MCPPeerInspector(std::vector<std::filesystem::path> bridges, std::shared_ptr<const MCPProcessTable> processes,
                     std::filesystem::path root = "/proc");

    bool isTrustedRelay(pid_t pid) const;
    MCPClientIdentity identity(pid_t relayPID) const;

    // The process table, with executable digests cached.
    std::optional<MCPProcessSnapshot> snapshot(std::int32_t pid) const override;
    std::optional<std::string> executableSHA256(std::int32_t pid) const override;
    std::optional<MCPProcessSnapshot::ScriptFile> scriptFile(std::int32_t pid, std::string_view argument) const override {
        return processes_->scriptFile(pid, argument);
    }

private:
    using FileKey = std::tuple<dev_t, ino_t, off_t, long, long>;
    std::optional<FileKey> executableKey(std::int32_t pid) const;

    std::vector<std::string> bridges_;
    std::shared_ptr<const MCPProcessTable> processes_;
    std::filesystem::path root_;
    mutable std::mutex lock_;
    mutable std::map<FileKey, std::string> digests_;
};

}  // namespace corvane
