#pragma once
// The process queries that identifying an AI app needs, as a port: the app reads /proc
// (ProcProcessTable), tests feed made-up process chains.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "MCP/MCPProcessSnapshot.h"

namespace corvane {

class MCPProcessTable {
public:
    virtual ~MCPProcessTable() = default;

    // The process as it is now, without the executable's digest; nullopt when there is no such
    // process or it can't be read.
    virtual std::optional<MCPProcessSnapshot> snapshot(std::int32_t pid) const = 0;
    // SHA-256 (lower-case hex) of the executable the process runs; nullopt when it can't be read.
    virtual std::optional<std::string> executableSHA256(std::int32_t pid) const = 0;
    // The file a launcher's script argument names, resolved against the process's working
    // directory, with its digest; nullopt when there's no regular file there to read.
    virtual std::optional<MCPProcessSnapshot::ScriptFile> scriptFile(std::int32_t pid, std::string_view argument) const {
        (void)pid;
        (void)argument;
        return std::nullopt;
    }
};

}  // namespace corvane
