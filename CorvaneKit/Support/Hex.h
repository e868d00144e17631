#pragma once
// Hex digits in both directions: reading one digit of either case, and writing bytes and numbers
// in the case the format wants (fingerprints lower-case, percent and quoted-printable escapes and
// UUIDs upper-case).
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace corvane {

enum class HexCase { lower, upper };

// 0-15 for a hex digit of either case, -1 for any other character.
constexpr int hexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
// The same for a digit of base 10 or 16: -1 for a letter in base 10.
constexpr int digitValue(char c, unsigned base) {
    const int value = hexDigitValue(c);
    return value >= 0 && static_cast<unsigned>(value) < base ? value : -1;
}

// The digit for the low four bits of `value`.
constexpr char hexDigit(unsigned value, HexCase letters) {
    constexpr char kLower[] = "0123456789abcdef";
    constexpr char kUpper[] = "0123456789ABCDEF";
    return (letters == HexCase::lower ? kLower : kUpper)[value & 0xF];
}

// Two digits a byte, the high half first.
void appendHexByte(std::string& out, std::uint8_t byte, HexCase letters);
std::string hexBytes(std::span<const std::uint8_t> bytes, HexCase letters);

// The number without leading zeros ("0" for zero).
std::string hexNumber(std::uint64_t value, HexCase letters);
// One to sixteen hex digits of either case; nullopt for anything else, the empty text included.
std::optional<std::uint64_t> parseHexNumber(std::string_view digits);

}  // namespace corvane
