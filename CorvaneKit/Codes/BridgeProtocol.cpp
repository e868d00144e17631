/*
 * Builds the socket path and the requirement text for a peer, without touching the file system.
 */
#include "Codes/BridgeProtocol.h"

namespace corvane::BridgeProtocol {

std::filesystem::path socketURL(const std::filesystem::path& base) {
    return base / "Pellory" / std::string(socketFileName);
}

std::string peerRequirement(std::string_view identifier, std::optional<std::string_view> team) {
    // An empty team counts as none, so the default "" yields the identifier-only form.
    if (team && !team->empty())
        return "anchor apple generic and certificate leaf[subject.OU] = \"" + std::string(*team) +
               "\" and identifier \"" + std::string(identifier) + "\"";
    return "identifier \"" + std::string(identifier) + "\"";
}

}  // namespace corvane::BridgeProtocol
