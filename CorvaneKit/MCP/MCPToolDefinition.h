#pragma once
// One tool of the MCP catalogue: its name in requests, its title and description for the model,
// how much it may do, and the JSON Schema of its arguments.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "MCP/MCPJSON.h"

namespace corvane {

// `read` tools only look; `change` tools alter mail; `confirm` tools act only after the person
// confirms in the app.
enum class MCPToolAccess : std::uint8_t { read, change, confirm };

std::string_view rawValue(MCPToolAccess access);
// "read", "change" or "confirm"; nullopt for any other text.
std::optional<MCPToolAccess> mcpToolAccessFromRawValue(std::string_view text);

struct MCPToolDefinition {
    std::string name;
    std::string title;
    std::string description;
    MCPToolAccess access = MCPToolAccess::read;
    MCPJSON inputSchema;

    // The entry of this tool in a tools/list reply: name, title, description, input schema and
    // the behaviour hints.
    MCPJSON toolJSON() const;

    friend bool operator==(const MCPToolDefinition&, const MCPToolDefinition&) = default;
};

}  // namespace corvane

template <>
struct std::hash<corvane::MCPToolDefinition> {
    std::size_t operator()(const corvane::MCPToolDefinition& definition) const noexcept;
};
