/*
 * Writes bytes and numbers as hex digits and reads a number back, one digit at a time through the
 * header's hexDigit() and hexDigitValue().
 */
#include "Support/Hex.h"

namespace corvane {

void appendHexByte(std::string& out, std::uint8_t byte, HexCase letters) {
    out.push_back(hexDigit(byte >> 4, letters));
    // hexDigit() uses only the low four bits, so the byte needs no mask: 0x3f gives '3', then 'f'.
    out.push_back(hexDigit(byte, letters));
}

std::string hexBytes(std::span<const std::uint8_t> bytes, HexCase letters) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const std::uint8_t byte : bytes) appendHexByte(out, byte, letters);
    return out;
}

std::string hexNumber(std::uint64_t value, HexCase letters) {
    std::string out;
    // Runs at least once, so that 0 gives "0".
    do {
        out.insert(out.begin(), hexDigit(static_cast<unsigned>(value & 0xF), letters));
        value >>= 4;
    } while (value != 0);
    return out;
}

std::optional<std::uint64_t> parseHexNumber(std::string_view digits) {
    // Sixteen digits fill 64 bits, so `value` cannot overflow below.
    if (digits.empty() || digits.size() > 16) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : digits) {
        const int digit = hexDigitValue(c);
        if (digit < 0) return std::nullopt;
        value = value * 16 + static_cast<std::uint64_t>(digit);
    }
    return value;
}

}  // namespace corvane
