#include "AIAccess/core/MCPPeerInspector.h"

#include <sys/stat.h>

#include <system_error>

#include "MCP/MCPClientIdentification.h"
#include "Platform/ProcessExecutable.h"

namespace corvane {

namespace {
// Beyond this many executables the cache starts again: it only spares re-reading known apps.
constexpr std::size_t kMaxCachedDigests = 256;
}  // namespace

MCPPeerInspector::MCPPeerInspector(std::vector<std::filesystem::path> bridges,
                                   std::shared_ptr<const MCPProcessTable> processes, std::filesystem::path root)
    : processes_(std::move(processes)), root_(std::move(root)) {
    for (const auto& bridge : bridges) {
        std::error_code error;
        auto real = std::filesystem::canonical(bridge, error);
        if (!error) bridges_.push_back(real.string());
    }
}

bool MCPPeerInspector::isTrustedRelay(pid_t pid) const {
    // A copy elsewhere or bound over the bridge's path, or a bridge replaced on disk since it
    // started, is another program.
    for (const auto& bridge : bridges_)
        if (ProcessExecutable::runs(pid, bridge, root_)) return true;
    return false;
}

MCPClientIdentity MCPPeerInspector::identity(pid_t relayPID) const {
    return MCPClientIdentification::identify(*this, relayPID);
}

std::optional<MCPProcessSnapshot> MCPPeerInspector::snapshot(std::int32_t pid) const { return processes_->snapshot(pid); }

std::optional<MCPPeerInspector::FileKey> MCPPeerInspector::executableKey(std::int32_t pid) const {
    struct stat st {};
    if (::stat((root_ / std::to_string(pid) / "exe").c_str(), &st) != 0) return std::nullopt;
    return FileKey{st.st_dev, st.st_ino, st.st_size, st.st_ctim.tv_sec, st.st_ctim.tv_nsec};
}

std::optional<std::string> MCPPeerInspector::executableSHA256(std::int32_t pid) const {
    const auto before = executableKey(pid);
    if (before) {
        const std::lock_guard guard(lock_);
        if (const auto found = digests_.find(*before); found != digests_.end()) return found->second;
    }
    auto digest = processes_->executableSHA256(pid);
    // Kept only when the file was the same before and after reading it.
    if (digest && before && executableKey(pid) == before) {
        const std::lock_guard guard(lock_);
        if (digests_.size() >= kMaxCachedDigests) digests_.clear();
        digests_.emplace(*before, *digest);
    }
    return digest;
}

}  // namespace corvane
