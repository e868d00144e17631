/*
 * Walks from the relay up through its parent processes, gathers a snapshot and digest of each, and
 * hands the chain to the resolver, which turns it into an identity. All processes are read again
 * before that, and a mismatch ends in an unidentified identity instead of a guess. The steps must
 * keep this order, since the second reading vouches for what the first one and the hashing found.
 */
#include "MCP/MCPClientIdentification.h"

#include <vector>

#include "MCP/MCPClientIdentityResolver.h"
#include "MCP/MCPProcessTable.h"

namespace corvane::MCPClientIdentification {

namespace {
constexpr const char* kRelayGone = "The relay exited before it could be identified.";
constexpr const char* kAncestorChanged =
    "The app that started the relay exited or changed while it was checked.";
}  // namespace

MCPClientIdentity identify(const MCPProcessTable& processes, std::int32_t relayPID) {
    const std::optional<MCPProcessSnapshot> relay = processes.snapshot(relayPID);
    if (!relay) return MCPClientIdentity::unidentified(kRelayGone);

    std::vector<MCPProcessSnapshot> chain;
    std::int32_t parent = relay->parentPID;
    // Parent pids 0 and 1 end the walk, and the length cap bounds it.
    while (parent >= 2 && chain.size() < MCPClientIdentityResolver::maxChainLength) {
        std::optional<MCPProcessSnapshot> ancestor = processes.snapshot(parent);
        if (!ancestor) return MCPClientIdentity::unidentified(kAncestorChanged);
        ancestor->executableSHA256 = processes.executableSHA256(parent);
        chain.push_back(std::move(*ancestor));
        // Launchers are kept in the chain and passed through; the first program that isn't one
        // becomes its last element.
        if (!MCPClientIdentityResolver::isLauncher(chain.back())) break;
        parent = chain.back().parentPID;
    }

    // The nearest launcher's script file, found through its own working directory.
    if (!chain.empty() && MCPClientIdentityResolver::isLauncher(chain.front())) {
        if (const auto argument = MCPClientIdentityResolver::scriptFileArgument(chain.front()))
            chain.front().scriptFile = processes.scriptFile(chain.front().pid, *argument);
    }

    // Read again after hashing: the digest must belong to the process that was first seen.
    for (const MCPProcessSnapshot& ancestor : chain) {
        const std::optional<MCPProcessSnapshot> again = processes.snapshot(ancestor.pid);
        if (!again || !again->isSameProcess(ancestor))
            return MCPClientIdentity::unidentified(kAncestorChanged);
    }
    const std::optional<MCPProcessSnapshot> relayAgain = processes.snapshot(relayPID);
    if (!relayAgain || !relayAgain->isSameProcess(*relay)) return MCPClientIdentity::unidentified(kRelayGone);
    // A process whose parent exits is given a new one while staying the same process, so the test
    // above alone would miss that the chain no longer starts at its parent.
    if (relayAgain->parentPID != relay->parentPID) return MCPClientIdentity::unidentified(kAncestorChanged);

    // The chain is empty here when the relay's own parent pid was below 2.
    return MCPClientIdentityResolver::identity(chain);
}

}  // namespace corvane::MCPClientIdentification
