#pragma once
// What an AI app says about itself in its `initialize` request. Self-reported and untrusted: its
// texts are cleaned and bounded, it names the app to the person, and it never decides who the
// app is (that is the identity's key).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "Support/Json.h"

namespace corvane {

class MCPJSON;

struct MCPClientInfo {
    std::string name;
    std::optional<std::string> title;
    std::optional<std::string> version;

    // From the `params` of an `initialize` request: the strings under "clientInfo", cleaned; name
    // "unknown" when it gives none. Never fails.
    static MCPClientInfo fromParams(const MCPJSON* params);

    // The title, else the name (each trimmed, cut to 60 characters), else "Unnamed app".
    std::string displayName() const;
    // The name trimmed and lower-cased: the key of a record approved by name.
    std::string key() const;

    // Control and format characters removed, trimmed, cut to 100 characters; nullopt when
    // nothing is left.
    static std::optional<std::string> clean(std::string_view text);

    friend bool operator==(const MCPClientInfo&, const MCPClientInfo&) = default;
};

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
