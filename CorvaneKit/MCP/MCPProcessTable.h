#pragma once
// The process queries that identifying an AI app needs, as a port: the app reads /proc
// (ProcProcessTable), tests feed made-up process chains.
#include <cstdint>
#include <optional>
#include <string>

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
};

}  // namespace corvane
