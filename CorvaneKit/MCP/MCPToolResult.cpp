/*
 * Builds tool results and puts them into the shape a tools/call reply carries, with the readable
 * text made from the structured value where there is one.
 */
#include "MCP/MCPToolResult.h"

#include "Support/HashCombine.h"

namespace corvane {

MCPToolResult MCPToolResult::error(std::string text) {
    return MCPToolResult{std::move(text), std::nullopt, true};
}

MCPToolResult MCPToolResult::json(MCPJSON value) {
    // The text has to be made first, because value is moved from in the next line.
    std::string text = value.prettyJSON();
    return MCPToolResult{std::move(text), std::move(value), false};
}

MCPJSON MCPToolResult::resultJSON() const {
    MCPJSON::Object result{
        {"content", MCPJSON::array({MCPJSON::object({{"type", "text"}, {"text", text}})})},
        {"isError", isError},
    };
    // Clients expect structured content to be an object; any other shape stays in the text only.
    if (structured && structured->ifObject() != nullptr) result.emplace("structuredContent", *structured);
    return MCPJSON(std::move(result));
}

}  // namespace corvane

std::size_t std::hash<corvane::MCPToolResult>::operator()(
    const corvane::MCPToolResult& result) const noexcept {
    std::size_t seed = std::hash<std::string>{}(result.text);
    // Mixing in 1 sets a present value apart from an absent one, which counts as 0.
    corvane::hashCombine(seed, result.structured ? corvane::hashCombined(1, result.structured->hash()) : 0);
    corvane::hashCombine(seed, result.isError ? 1 : 0);
    return seed;
}
