#pragma once
// What an AI app says about itself in the `clientInfo` of its `initialize` request. Self-reported
// and untrusted: every text is cleaned and bounded when read from a request, and it never decides
// who the client is (the verified identity does); it serves for display.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "Support/Json.h"

namespace corvane {

class MCPJSON;

struct MCPClientInfo {
    std::string name;  // "unknown" when the request gave none
    std::optional<std::string> title;
    std::optional<std::string> version;

    // From the `params` of an `initialize` request; copes with anything (absent, not an object,
    // no `clientInfo`, members that are not texts).
    static MCPClientInfo fromParams(const MCPJSON* params);
    // Control and format characters removed, trimmed, cut to 100 characters; nullopt when
    // nothing is left.
    static std::optional<std::string> clean(std::string_view text);

    // The title, else the name (each trimmed, cut to 60 characters), else "Unnamed app".
    std::string displayName() const;
    // The name trimmed and lower-cased: the key of a record approved by name.
    std::string key() const;

    friend bool operator==(const MCPClientInfo&, const MCPClientInfo&) = default;
};

// {"name": ..., "title": ..., "version": ...}; title and version left out when absent.
template <>
struct JsonCodec<MCPClientInfo> {
    static void write(const JsonWriter& out, const MCPClientInfo& info);
    static JsonResult<MCPClientInfo> read(const JsonReader& in);
};

}  // namespace corvane

template <>
struct std::hash<corvane::MCPClientInfo> {
    std::size_t operator()(const corvane::MCPClientInfo& info) const noexcept;
};
