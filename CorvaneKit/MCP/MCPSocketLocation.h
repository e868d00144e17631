#pragma once
// The app's MCP socket: its file name, its place in a folder, the limit of a socket address,
// and the folder it belongs in on this machine (the rule the bridge shares, Support/MCPSocketPath.h).
#include <expected>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace corvane::MCPSocketLocation {

inline constexpr std::string_view fileName = "mcp.sock";

// The socket file directly inside `folder`.
std::filesystem::path url(const std::filesystem::path& folder);

// True when the path's UTF-8 bytes fit a unix socket address: at most 103 bytes.
bool fitsSocketAddress(std::string_view path);

// The socket's path on this machine, its folder made (owner-only) when missing and narrowed
// to 0700 when it exists: where the app listens and the bridge connects. Fails with ENOENT
// when no folder can be named, or with the error of making the folder.
std::expected<std::filesystem::path, std::error_code> preparedURL();

}  // namespace corvane::MCPSocketLocation
