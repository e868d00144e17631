/*
 * Fixes which problem an address is reported with, and the exact sentence a refused address leads
 * to. The tests follow one path: problem() returns the first fault or nullopt, displayForm() turns
 * an address into something that can be quoted, and validate() answers with a ProtocolError whose
 * text names the field and quotes the address. They share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <string>

#include "MIME/EnvelopeAddress.h"

namespace corvane {
namespace {

using EnvelopeAddress::Problem;

TEST(EnvelopeAddress, FirstProblemInOrder) {
    // Inputs with two faults fix the order. The 300 letters plus " @x" make 303 bytes, over the
    // length limit tested below, yet the space is what gets reported.
    const std::pair<std::string, std::optional<Problem>> cases[] = {
        {"", Problem::empty},
        {"a@example.com\n", Problem::controlCharacter},
        {"a b\n@example.com", Problem::controlCharacter},  // a line break is not reported as a space
        {"a\u2028@example.com", Problem::controlCharacter},
        {"Ann <a@example.com>", Problem::angleBracket},     // angle brackets come before spaces
        {"a b@example.com", Problem::whitespace},
        {"a\u00A0b@example.com", Problem::whitespace},
        {"a\u3000b@example.com", Problem::whitespace},
        {std::string(300, 'a') + " @x", Problem::whitespace},
        {"example.com", Problem::notAnAddress},
        {"@example.com", Problem::notAnAddress},
        {"a@", Problem::notAnAddress},
        {"a@b@", std::nullopt},  // only the first "@" is looked at
        {"a@@b", std::nullopt},
        {"a@localhost", std::nullopt},
        {"j\u00F6rg@b\u00FCcher.example", std::nullopt},
    };
    for (const auto& [address, problem] : cases) EXPECT_EQ(EnvelopeAddress::problem(address), problem) << address;
}

TEST(EnvelopeAddress, LengthCountsUtf8Bytes) {
    // 242 letters and the 12 bytes of "@example.com" reach the limit exactly; one more "a" makes
    // 255 and fails.
    std::string exact = std::string(242, 'a') + "@example.com";  // 254 bytes
    ASSERT_EQ(exact.size(), 254u);
    EXPECT_EQ(EnvelopeAddress::problem(exact), std::nullopt);
    EXPECT_EQ(EnvelopeAddress::problem("a" + exact), Problem::tooLong);
    // 122 two-byte letters: fewer than 255 characters but 256 bytes.
    std::string wide;
    for (int i = 0; i < 122; ++i) wide += "\u00E9";
    EXPECT_EQ(EnvelopeAddress::problem(wide + "@example.com"), Problem::tooLong);
}

TEST(EnvelopeAddress, DisplayFormCountsScalarsAndShowsControls) {
    EXPECT_EQ(EnvelopeAddress::displayForm(""), "");
    // One U+2424 stands for one control character, so DEL shows the same sign as a line feed.
    EXPECT_EQ(EnvelopeAddress::displayForm("a\nb\x7f"), "a\u2424b\u2424");
    std::string longAddress(100, 'x');
    EXPECT_EQ(EnvelopeAddress::displayForm(longAddress), std::string(80, 'x'));
    // A letter with a combining mark takes two of the 80 scalars.
    std::string combining = std::string(78, 'x') + "e\u0301" + "yy";
    // 78 + 2 scalars fill the limit, so "yy" is cut. Counting visible characters would let one "y"
    // through, and counting bytes (81 up to the mark) would cut inside the mark.
    EXPECT_EQ(EnvelopeAddress::displayForm(combining), std::string(78, 'x') + "e\u0301");
}

TEST(EnvelopeAddress, ValidateTexts) {
    // ASSERT_FALSE can't be used in a lambda that returns a value, so the conditional keeps
    // error() from being read on a success. The empty string then fails the text comparison as
    // well.
    auto failure = [](std::string_view address, std::string_view field) {
        auto result = EnvelopeAddress::validate(address, field);
        EXPECT_FALSE(result.has_value());
        return result ? std::string() : result.error().as<MailError::ProtocolError>()->text;
    };
    EXPECT_EQ(failure("", "sender"), "The sender address \u201C\u201D is empty. Nothing was sent.");
    EXPECT_EQ(failure("a@b\r\n", "To"),
              "The To address \u201Ca@b\u2424\u2424\u201D contains a line break or another control character. "
              "Nothing was sent.");
    EXPECT_EQ(failure("<a@b>", "Cc"), "The Cc address \u201C<a@b>\u201D contains \u201C<\u201D or \u201C>\u201D. Nothing was sent.");
    EXPECT_EQ(failure("nobody", "Bcc"), "The Bcc address \u201Cnobody\u201D isn't an email address. Nothing was sent.");
    EXPECT_TRUE(EnvelopeAddress::validate("a@example.com", "sender").has_value());
}

}  // namespace
}  // namespace corvane
