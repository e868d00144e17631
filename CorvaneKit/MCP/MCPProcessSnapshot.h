#pragma once
// Each ancestor's signature record (MCPCodeSignature) is the executable's path and SHA-256 held
// here.
// One process as seen when an AI app's connection is identified: enough to tell it from a later
// process that reuses its pid, what it runs, and which exact build of its executable that is.
// Code signatures don't exist here; the executable's SHA-256 stands in for them.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace corvane {

struct MCPProcessSnapshot {
    // A script file a launcher runs, as found on disk: its real absolute path and the SHA-256 of
    // its contents in lower-case hex.
    struct ScriptFile {
        std::string path;
        std::string sha256;
        friend bool operator==(const ScriptFile&, const ScriptFile&) = default;
    };

    std::int32_t pid = 0;
    std::int32_t parentPID = 0;
    // Microseconds since 1970; with the pid it tells a process from a later one of the same pid.
    std::uint64_t startTime = 0;
    // Full path of the executable (the short command name when the path can't be read).
    std::string executablePath;
    // The argument vector, the program name first.
    std::vector<std::string> arguments;
    // SHA-256 of the running executable in lower-case hex; absent when it couldn't be read.
    std::optional<std::string> executableSHA256;
    // The working directory, resolved; absent when it couldn't be read.
    std::optional<std::string> workingDirectory = std::nullopt;
    // Filled in for the launcher nearest the relay when its script names a file that could be read.
    std::optional<ScriptFile> scriptFile = std::nullopt;

    // The last path component of executablePath.
    std::string executableName() const;
    // Same pid, start time and executable path: the same process, not a successor.
    bool isSameProcess(const MCPProcessSnapshot& other) const {
        return pid == other.pid && startTime == other.startTime && executablePath == other.executablePath;
    }

    friend bool operator==(const MCPProcessSnapshot&, const MCPProcessSnapshot&) = default;
};

}  // namespace corvane
