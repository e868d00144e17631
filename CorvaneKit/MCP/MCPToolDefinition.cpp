/*
 * Builds the tools/list entry of a tool, translates its access level to and from text, and hashes
 * a definition. The behaviour hints are worked out from the access level, so a wrong level on a
 * tool also gives clients wrong hints.
 */
#include "MCP/MCPToolDefinition.h"

#include <array>

#include "Support/HashCombine.h"

namespace corvane {

namespace {

// The reading direction scans this list, so a level missing here could be written but not read
// back.
constexpr std::array<MCPToolAccess, 3> kAccesses{MCPToolAccess::read, MCPToolAccess::change,
                                                 MCPToolAccess::confirm};

}  // namespace

std::string_view rawValue(MCPToolAccess access) {
    switch (access) {
        case MCPToolAccess::read:
            return "read";
        case MCPToolAccess::change:
            return "change";
        case MCPToolAccess::confirm:
            return "confirm";
    }
    return "read";
}

std::optional<MCPToolAccess> mcpToolAccessFromRawValue(std::string_view text) {
    for (const MCPToolAccess access : kAccesses) {
        if (rawValue(access) == text) return access;
    }
    return std::nullopt;
}

MCPJSON MCPToolDefinition::toolJSON() const {
    // A change tool such as archive gets readOnly false, idempotent true, openWorld false; a
    // confirm tool gets false, false, true.
    const bool confirm = access == MCPToolAccess::confirm;
    return MCPJSON::object({
        {"name", name},
        {"title", title},
        {"description", description},
        {"inputSchema", inputSchema},
        {"annotations", MCPJSON::object({
                            {"title", title},
                            {"readOnlyHint", access == MCPToolAccess::read},
                            {"destructiveHint", false},
                            // Saving a draft twice makes two drafts.
                            {"idempotentHint", !confirm && name != "create_draft"},
                            {"openWorldHint", confirm},
                        })},
    });
}

}  // namespace corvane

std::size_t std::hash<corvane::MCPToolDefinition>::operator()(
    const corvane::MCPToolDefinition& definition) const noexcept {
    // Covers the same five fields as the defaulted ==, so equal definitions hash alike.
    std::size_t seed = std::hash<std::string>{}(definition.name);
    corvane::hashCombine(seed, std::hash<std::string>{}(definition.title));
    corvane::hashCombine(seed, std::hash<std::string>{}(definition.description));
    corvane::hashCombine(seed, static_cast<std::size_t>(definition.access));
    corvane::hashCombine(seed, definition.inputSchema.hash());
    return seed;
}
