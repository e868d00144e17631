#include "Protocols/TLSFingerprint.h"

#include <openssl/evp.h>

#include <array>

#include "Support/Text.h"

namespace corvane::TLSFingerprint {

namespace {

bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

}  // namespace

std::string sha256Hex(std::span<const std::uint8_t> der) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    // SHA-256 of any byte string cannot fail short of memory exhaustion.
    EVP_Digest(der.data(), der.size(), digest.data(), &length, EVP_sha256(), nullptr);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        text.push_back(kHex[digest[i] >> 4]);
        text.push_back(kHex[digest[i] & 0x0F]);
    }
    return text;
}

std::optional<std::string> normalized(std::string_view text) {
    std::string digits;
    for (const char c : text) {
        if (isHexDigit(c)) {
            digits.push_back(static_cast<char>(c >= 'A' && c <= 'F' ? c - 'A' + 'a' : c));
        } else if (c != ':' && c != ' ') {
            // Dashes, line breaks, tabs, algorithm prefixes: not a fingerprint as we show them.
            return std::nullopt;
        }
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
        const std::string pair = text::characterPrefix(rest, 2);
        if (text::characterCount(pair) < 2) break;
        if (!result.empty()) result.push_back(':');
        result += pair;
        rest.remove_prefix(pair.size());
    }
    return result;
}

}  // namespace corvane::TLSFingerprint
