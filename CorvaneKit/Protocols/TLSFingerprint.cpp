/*
 * Hashes certificates and converts fingerprints between the stored form and the forms people type
 * and read.
 */
#include "Protocols/TLSFingerprint.h"

#include <openssl/evp.h>

#include <array>

#include "Support/Hex.h"
#include "Support/Text.h"

namespace corvane::TLSFingerprint {

std::string sha256Hex(std::span<const std::uint8_t> der) {
    // Sized for the largest digest; SHA-256 fills 32 bytes, which length cuts out to give 64 hex
    // digits.
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    // SHA-256 of any byte string cannot fail short of memory exhaustion.
    EVP_Digest(der.data(), der.size(), digest.data(), &length, EVP_sha256(), nullptr);
    return hexBytes(std::span(digest.data(), length), HexCase::lower);
}

std::optional<std::string> normalized(std::string_view text) {
    std::string digits;
    for (const char c : text) {
        if (hexDigitValue(c) >= 0) {
            digits.push_back(text::asciiLower(c));
        } else if (c != ':' && c != ' ') {
            // Dashes, line breaks, tabs, algorithm prefixes: not a fingerprint as we show them.
            return std::nullopt;
        }
        // Stops at the 65th digit, so an overlong paste isn't collected in full.
        if (digits.size() > 64) return std::nullopt;
    }
    if (digits.size() != 64) return std::nullopt;
    return digits;
}

std::string formatted(std::string_view fingerprint) {
    std::string upper = text::uppercased(fingerprint);
    std::string result;
    std::string_view rest = upper;
    while (!rest.empty()) {
        // Pairs are counted in characters but removed by their size in bytes. "ab12f" gives
        // "AB:12", as the lone F ends the loop.
        const std::string pair = text::characterPrefix(rest, 2);
        if (text::characterCount(pair) < 2) break;
        if (!result.empty()) result.push_back(':');
        result += pair;
        rest.remove_prefix(pair.size());
    }
    return result;
}

}  // namespace corvane::TLSFingerprint
