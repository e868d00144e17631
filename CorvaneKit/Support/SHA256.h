#pragma once
// SHA-256 (FIPS 180-4) of a byte string: the PKCE challenge and certificate fingerprints.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace corvane::SHA256 {

using Digest = std::array<std::uint8_t, 32>;

Digest hash(std::span<const std::uint8_t> bytes);
// The digest of a text's bytes as they stand (UTF-8 for text).
Digest hash(std::string_view bytes);

}  // namespace corvane::SHA256
