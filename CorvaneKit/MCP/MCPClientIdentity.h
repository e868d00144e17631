#pragma once
// Who is behind one MCP connection: the AI app, editor or terminal that started the relay, as
// recognised from its process chain (never from the name it reports about itself). The key is
// what the person's decision and the rate limits are remembered under; it is kept inside the
// access file, so its JSON form is part of that file.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Support/Json.h"

namespace corvane {

struct MCPClientIdentity {
    // How the app was recognised. On this platform there are no code signatures: a recognised
    // app is always pathOnly (its executable's path and the SHA-256 of its contents); `signed_`
    // ("signed" in files) is kept so that every stored word reads.
    enum class Trust { signed_, pathOnly, unidentified };

    // Stable key, lower case for every identity the system makes (a key read from a file is kept
    // as stored).
    std::string key;
    std::string displayName;
    Trust trust = Trust::unidentified;
    std::optional<std::string> teamID;
    std::optional<std::string> signingID;
    // The identified executable (the launcher for a launcher chain); for an unidentified app the
    // reason it could not be identified.
    std::string executablePath;
    // The script or inline code run by a launcher.
    std::optional<std::string> scriptPath;
    // Executable names of the launchers looked through, nearest first.
    std::vector<std::string> via;
    // Display name of the app that started the launcher.
    std::optional<std::string> hostApp;

    // Key "unidentified", display name "Unidentified app", the reason in executablePath.
    static MCPClientIdentity unidentified(std::string reason);

    // The sentence that tells the person how the app was recognised.
    std::string trustDescription() const;

    friend bool operator==(const MCPClientIdentity&, const MCPClientIdentity&) = default;
};

inline constexpr JsonEnumName<MCPClientIdentity::Trust> kMCPClientTrustNames[] = {
    {MCPClientIdentity::Trust::signed_, "signed"},
    {MCPClientIdentity::Trust::pathOnly, "pathOnly"},
    {MCPClientIdentity::Trust::unidentified, "unidentified"}};
template <>
struct JsonCodec<MCPClientIdentity::Trust> : JsonEnumCodec<MCPClientIdentity::Trust, kMCPClientTrustNames> {};

template <>
struct JsonCodec<MCPClientIdentity> {
    static void write(const JsonWriter& out, const MCPClientIdentity& identity);
    static JsonResult<MCPClientIdentity> read(const JsonReader& in);
};

}  // namespace corvane

template <>
struct std::hash<corvane::MCPClientIdentity> {
    std::size_t operator()(const corvane::MCPClientIdentity& identity) const noexcept;
};
