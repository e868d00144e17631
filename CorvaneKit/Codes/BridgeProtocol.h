#pragma once
// What the mail app and the notch app Pellory agree on for their link: the socket's place, the
// identity the peer must carry, both apps' identifiers, the wire version, the largest frame, the
// connect deadline and the features the mail app announces.
#include <array>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The notch app's signing team comes from the build. Linux builds have no signing team: the peer
// requirement then names the identifier alone, and the app's side checks the peer's user and
// executable for it.
#ifndef CORVANE_BRIDGE_TEAM_IDENTIFIER
#define CORVANE_BRIDGE_TEAM_IDENTIFIER ""
#endif

namespace corvane::BridgeProtocol {

inline constexpr int version = 1;
// The largest JSON payload of one frame; exactly this many bytes is allowed.
inline constexpr std::size_t maxFrameBytes = 2048;
inline constexpr std::chrono::milliseconds connectTimeout{300};
inline constexpr std::string_view teamIdentifier = CORVANE_BRIDGE_TEAM_IDENTIFIER;
inline constexpr std::string_view socketFileName = "bridge.sock";
inline constexpr std::string_view notchAppIdentifier = "app.tandrel.pellory";
inline constexpr std::string_view mailAppIdentifier = "app.tandrel.corvane";
// What the mail app can send, announced in its hello.
inline constexpr std::array<std::string_view, 2> features{"code", "link"};

// <base>/Pellory/bridge.sock; builds the path only.
std::filesystem::path socketURL(const std::filesystem::path& base);

// The requirement a peer must satisfy: with a signing team the anchor, team and identifier
// clauses, otherwise `identifier "<identifier>"`. Plain concatenation, as both apps write it.
std::string peerRequirement(std::string_view identifier, std::optional<std::string_view> team);

}  // namespace corvane::BridgeProtocol
