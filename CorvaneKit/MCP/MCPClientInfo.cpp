#include "MCP/MCPClientInfo.h"

#include <unicode/uchar.h>

#include "MCP/MCPJSON.h"
#include "Support/HashCombine.h"
#include "Support/Text.h"

namespace corvane {

namespace {

constexpr std::size_t kStoredCharacters = 100;
constexpr std::size_t kShownCharacters = 60;

std::optional<std::string> cleanedMember(const MCPJSON& clientInfo, std::string_view key) {
    const MCPJSON* member = clientInfo[key];
    if (member == nullptr || member->ifString() == nullptr) return std::nullopt;
    return MCPClientInfo::clean(*member->ifString());
}

}  // namespace

std::optional<std::string> MCPClientInfo::clean(std::string_view text) {
    const std::string repaired = text::repairUtf8(text);
    std::string kept;
    kept.reserve(repaired.size());
    std::size_t pos = 0;
    while (pos < repaired.size()) {
        const std::size_t start = pos;
        const char32_t scalar = text::nextScalar(repaired, pos);
        const auto type = u_charType(static_cast<UChar32>(scalar));
        if (type == U_CONTROL_CHAR || type == U_FORMAT_CHAR) continue;
        kept.append(repaired, start, pos - start);
    }
    const std::string_view trimmed = text::trimWhitespaceAndNewlines(kept);
    if (trimmed.empty()) return std::nullopt;
    return text::characterPrefix(trimmed, kStoredCharacters);
}

MCPClientInfo MCPClientInfo::fromParams(const MCPJSON* params) {
    MCPClientInfo info{"unknown", std::nullopt, std::nullopt};
    const MCPJSON* clientInfo = params == nullptr ? nullptr : (*params)["clientInfo"];
    if (clientInfo == nullptr || clientInfo->ifObject() == nullptr) return info;
    if (auto name = cleanedMember(*clientInfo, "name")) info.name = std::move(*name);
    info.title = cleanedMember(*clientInfo, "title");
    info.version = cleanedMember(*clientInfo, "version");
    return info;
}

std::string MCPClientInfo::displayName() const {
    if (title) {
        const std::string_view trimmed = text::trimWhitespaceAndNewlines(*title);
        if (!trimmed.empty()) return text::characterPrefix(trimmed, kShownCharacters);
    }
    const std::string_view trimmed = text::trimWhitespaceAndNewlines(name);
    if (!trimmed.empty()) return text::characterPrefix(trimmed, kShownCharacters);
    return "Unnamed app";
}

std::string MCPClientInfo::key() const { return text::lowercased(text::trimWhitespaceAndNewlines(name)); }

void JsonCodec<MCPClientInfo>::write(const JsonWriter& out, const MCPClientInfo& info) {
    out.object().set("name", info.name).set("title", info.title).set("version", info.version);
}

JsonResult<MCPClientInfo> JsonCodec<MCPClientInfo>::read(const JsonReader& in) {
    JsonObjectReader o(in);
    MCPClientInfo info;
    o.required("name", info.name).optional("title", info.title).optional("version", info.version);
    return o.result(std::move(info));
}

}  // namespace corvane

std::size_t std::hash<corvane::MCPClientInfo>::operator()(const corvane::MCPClientInfo& info) const noexcept {
    std::size_t seed = std::hash<std::string>{}(info.name);
    for (const auto* field : {&info.title, &info.version})
        corvane::hashCombine(seed, *field ? std::hash<std::string>{}(**field) + 1 : 0);
    return seed;
}
