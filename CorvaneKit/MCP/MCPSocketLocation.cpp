/*
 * Works out where the MCP socket goes, leaving the folder rule and the length limit to
 * MCPSocketPath and the creation of the folder to SecureFileSystem.
 */
#include "MCP/MCPSocketLocation.h"

#include <cerrno>

#include "Platform/SecureFileSystem.h"
#include "Support/MCPSocketPath.h"

namespace corvane::MCPSocketLocation {

// The file name is declared twice; the build stops if the two ever differ.
static_assert(fileName == MCPSocketPath::fileName);

std::filesystem::path url(const std::filesystem::path& folder) { return folder / fileName; }

bool fitsSocketAddress(std::string_view path) { return MCPSocketPath::fitsSocketAddress(path); }

std::expected<std::filesystem::path, std::error_code> preparedURL() {
    auto location = MCPSocketPath::locate(MCPSocketPath::environmentInputs());
    if (!location) return std::unexpected(std::error_code(ENOENT, std::generic_category()));
    const std::filesystem::path folder(location->folder);
    if (auto made = SecureFileSystem::createPrivateDirectory(folder); !made)
        return std::unexpected(made.error());
    return url(folder);
}

}  // namespace corvane::MCPSocketLocation
