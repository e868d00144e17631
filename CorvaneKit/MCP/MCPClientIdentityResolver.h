#pragma once
// Turns the chain of processes above the relay into the identity of the AI app behind a
// connection. Shells, interpreters and package runners (launchers) are looked through: the
// identity then names the launcher, the script it runs and the app that started it.
//
// An executable is recognised by its path and the SHA-256 of its contents, so a recognised app is
// always pathOnly; without a readable executable the app is unidentified. Pure functions.
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "MCP/MCPClientIdentity.h"
#include "MCP/MCPProcessSnapshot.h"

namespace corvane::MCPClientIdentityResolver {

inline constexpr std::size_t maxChainLength = 6;

inline constexpr std::array<std::string_view, 30> launcherNames{
    "sh",     "bash",    "zsh",     "dash", "fish", "ksh",  "tcsh", "csh",  "env",  "login",
    "nohup",  "xargs",   "timeout", "node", "bun",  "deno", "npx",  "npm",  "pnpm", "yarn",
    "python", "python3", "pythonw", "ruby", "perl", "uv",   "uvx",  "pipx", "java", "osascript"};

// By executable name, letter case ignored, trailing digits and dots dropped (python3.12, node18).
bool isLauncher(const MCPProcessSnapshot& process);
// The identity of one executable: key "exe:" + SHA-256 + ":" + path, lower-cased.
MCPClientIdentity identity(const MCPProcessSnapshot& process);
// "exe:" + SHA-256 + ":" + path (not lower-cased here); nullopt when the executable was not read.
std::optional<std::string> launcherKey(const MCPProcessSnapshot& launcher);
// What a launcher runs: the "-c" command, "module:" + the "-m" module, "eval:" + the "-e" code,
// or the first argument that is not an option; nullopt when nothing is left. A script file that
// was found on disk (scriptFile) is named by its real path.
std::optional<std::string> script(const MCPProcessSnapshot& launcher);
// The argument that names the launcher's script file, whole; nullopt when it runs a command,
// a module or inline code, or nothing.
std::optional<std::string> scriptFileArgument(const MCPProcessSnapshot& launcher);
// "Command line in Host", "Command line (node)", "server.js (node in Host)", "server.js (node)".
std::string displayName(const std::optional<std::string>& script, const std::optional<std::string>& host,
                        const MCPProcessSnapshot& launcher);
// The identity of a connection from the relay's ancestors, nearest first. Through a launcher the
// key names the script file by its real path and digest, so that a file of the same name
// elsewhere, or the same file changed, is another app; a script that isn't a readable file is
// named as typed, with the launcher's working directory it was typed in.
MCPClientIdentity identity(std::span<const MCPProcessSnapshot> ancestors);

}  // namespace corvane::MCPClientIdentityResolver
