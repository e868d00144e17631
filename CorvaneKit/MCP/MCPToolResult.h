#pragma once
// What a tool call returns: text for the model, an optional machine-readable value, and whether
// the call failed (the text then says why). Failures travel in here, never as protocol errors.
#include <functional>
#include <optional>
#include <string>

#include "MCP/MCPJSON.h"

namespace corvane {

struct MCPToolResult {
    std::string text;
    std::optional<MCPJSON> structured;
    bool isError = false;

    // A failed call: the text, no structured value.
    static MCPToolResult error(std::string text);
    // A successful call from a JSON value: its pretty text, and the value itself.
    static MCPToolResult json(MCPJSON value);

    // The `result` of a tools/call reply: the text as one text content item, the error flag, and
    // the structured value only when it is an object.
    MCPJSON resultJSON() const;

    friend bool operator==(const MCPToolResult&, const MCPToolResult&) = default;
};

}  // namespace corvane

template <>
struct std::hash<corvane::MCPToolResult> {
    std::size_t operator()(const corvane::MCPToolResult& result) const noexcept;
};
