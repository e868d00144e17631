/*
 * Checks the hex helpers in both directions: single digits to values, bytes and numbers to text,
 * and text back to numbers. Tables hold the edges of each range, where a wrong comparison would
 * show first.
 */
#include "Support/Hex.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

using namespace corvane;

TEST(Hex, ReadsDigitsOfEitherCaseAndNothingNextToThem) {
    struct Case {
        char c;
        int value;
    };
    // The neighbours of each digit range are the characters an off-by-one would let through.
    const Case cases[] = {
        {'0', 0},   {'9', 9},   {'a', 10},  {'f', 15},  {'A', 10},  {'F', 15},   {'/', -1},
        {':', -1},  {'`', -1},  {'g', -1},  {'@', -1},  {'G', -1},  {'\0', -1},  {' ', -1},
        {'x', -1},  {'\xC3', -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hexDigitValue(c.c), c.value) << static_cast<int>(c.c);
        EXPECT_EQ(digitValue(c.c, 16), c.value) << static_cast<int>(c.c);
        // In base 10 the letters are no digits: 'a' gives 10 in base 16 but -1 here.
        EXPECT_EQ(digitValue(c.c, 10), c.value < 10 ? c.value : -1) << static_cast<int>(c.c);
    }
}

TEST(Hex, WritesBytesAndNumbersInTheCaseAsked) {
    struct Case {
        std::vector<std::uint8_t> bytes;
        std::string lower;
        std::string upper;
    };
    const Case cases[] = {
        {{}, "", ""},
        {{0x00}, "00", "00"},
        {{0x0F}, "0f", "0F"},
        {{0xA5, 0xFF, 0x10}, "a5ff10", "A5FF10"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hexBytes(c.bytes, HexCase::lower), c.lower);
        EXPECT_EQ(hexBytes(c.bytes, HexCase::upper), c.upper);
    }
    // The byte is added after what the string already holds, so "=" becomes "=C3".
    std::string out = "=";
    appendHexByte(out, 0xC3, HexCase::upper);
    EXPECT_EQ(out, "=C3");

    struct Number {
        std::uint64_t value;
        std::string lower;
    };
    // Numbers are written without leading zeros, unlike bytes: 0xF gives "f" here, while the byte
    // 0x0F gives "0f" above. Zero still needs one digit.
    const Number numbers[] = {
        {0, "0"},
        {0xF, "f"},
        {0x10, "10"},
        {0xFE80, "fe80"},
        {std::numeric_limits<std::uint64_t>::max(), "ffffffffffffffff"},
    };
    for (const Number& n : numbers) EXPECT_EQ(hexNumber(n.value, HexCase::lower), n.lower) << n.value;
    EXPECT_EQ(hexNumber(0xABC, HexCase::upper), "ABC");
}

TEST(Hex, ParsesOneToSixteenDigits) {
    struct Case {
        const char* text;
        std::optional<std::uint64_t> value;
    };
    // Sixteen digits fill 64 bits exactly, so the length limit also rules out overflow. Signs,
    // spaces and a 0x prefix are refused, though common number parsers accept some of them.
    const Case cases[] = {
        {"", std::nullopt},
        {"0", 0},
        {"fe80", 0xFE80},
        {"FE80", 0xFE80},
        {"000000000000000F", 15},
        {"ffffffffffffffff", std::numeric_limits<std::uint64_t>::max()},
        {"00000000000000000", std::nullopt},  // seventeen digits, even when the value is small
        {"12g", std::nullopt},
        {"+1", std::nullopt},
        {"-1", std::nullopt},
        {" 1", std::nullopt},
        {"0x1", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(parseHexNumber(c.text), c.value) << c.text;
}
