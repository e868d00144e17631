#pragma once
// How a certificate is identified: the SHA-256 of its DER bytes as 64 lower-case hex digits.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace corvane::TLSFingerprint {

// The fingerprint of a certificate's complete DER encoding.
std::string sha256Hex(std::span<const std::uint8_t> der);
// A fingerprint the user pasted or typed: 64 hex digits, plain or separated by ":" or spaces,
// in either case; nullopt for anything else (dashes, line breaks, prefixes, wrong length).
std::optional<std::string> normalized(std::string_view text);
// The display form: upper-case pairs joined by ":" (a final unpaired character is dropped).
std::string formatted(std::string_view fingerprint);

}  // namespace corvane::TLSFingerprint
