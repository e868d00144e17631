/*
 * Takes the name, title and version an app reports in its initialize request, cleans them, and
 * derives from them a name to show, a lower-cased key, a JSON form and a hash. Cleaning happens in
 * fromParams alone: the JSON codec doesn't call clean, which is why displayName and key trim
 * again.
 */
#include "MCP/MCPClientInfo.h"

#include <unicode/uchar.h>

#include "MCP/MCPJSON.h"
#include "Support/HashCombine.h"
#include "Support/Text.h"

namespace corvane {

namespace {
constexpr std::size_t kStoredCharacters = 100;
constexpr std::size_t kDisplayedCharacters = 60;
}  // namespace

std::optional<std::string> MCPClientInfo::clean(std::string_view text) {
    std::string kept;
    kept.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        // Advances pos past the scalar it returns, which is what moves the loop on, also on the
        // continue below.
        const char32_t c = text::nextScalar(text, pos);
        const auto category = u_charType(static_cast<UChar32>(c));
        // Tab and line feed are control characters too, so "a", tab, "b" becomes "ab". Trimming
        // has to come after this step: in U+200B, space, "A" the space reaches the edge only once
        // the format character is gone.
        if (category == U_CONTROL_CHAR || category == U_FORMAT_CHAR) continue;
        text::appendScalar(kept, c);
    }
    const std::string_view trimmed = text::trimWhitespaceAndNewlines(kept);
    if (trimmed.empty()) return std::nullopt;
    return text::characterPrefix(trimmed, kStoredCharacters);
}

MCPClientInfo MCPClientInfo::fromParams(const MCPJSON* params) {
    const MCPJSON* clientInfo = params != nullptr ? (*params)["clientInfo"] : nullptr;
    const auto member = [&](std::string_view key) -> std::optional<std::string> {
        // A missing member, one of another type and one with nothing left after cleaning all end
        // as nullopt, so a numeric "name" becomes "unknown".
        if (clientInfo == nullptr || clientInfo->ifObject() == nullptr) return std::nullopt;
        const MCPJSON* value = (*clientInfo)[key];
        if (value == nullptr || value->ifString() == nullptr) return std::nullopt;
        return clean(*value->ifString());
    };
    return MCPClientInfo{member("name").value_or("unknown"), member("title"), member("version")};
}

std::string MCPClientInfo::displayName() const {
    if (title) {
        const std::string_view trimmed = text::trimWhitespaceAndNewlines(*title);
        if (!trimmed.empty()) return text::characterPrefix(trimmed, kDisplayedCharacters);
    }
    const std::string_view trimmed = text::trimWhitespaceAndNewlines(name);
    if (!trimmed.empty()) return text::characterPrefix(trimmed, kDisplayedCharacters);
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
    const std::hash<std::string> text;
    std::size_t seed = text(info.name);
    // The 1 mixed in sets a present title, even an empty one, apart from an absent one, which
    // counts as 0.
    corvane::hashCombine(seed, info.title ? corvane::hashCombined(1, text(*info.title)) : 0);
    corvane::hashCombine(seed, info.version ? corvane::hashCombined(1, text(*info.version)) : 0);
    return seed;
}
