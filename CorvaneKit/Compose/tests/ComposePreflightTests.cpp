/*
 * Checks the recipient fields of a message before sending: first the verdict on single tokens,
 * then the report over To, Cc and Bcc. The report counts the good recipients and lists the bad
 * ones in field order, and its summary and messages are built from that list.
 */
#include <gtest/gtest.h>

#include "Compose/ComposePreflight.h"

namespace corvane {
namespace {

using Reason = ComposePreflight::Reason;
using Field = ComposePreflight::Field;

TEST(ComposePreflight, ReasonForEachToken) {
    // 250 letters and the 12 characters of "@example.com" make 262, well formed apart from the
    // length.
    const std::string longAddress = std::string(250, 'a') + "@example.com";
    const struct {
        std::string token;
        std::optional<Reason> reason;
    } cases[] = {
        {"ann@example.com", std::nullopt},
        {"Ann Example <ann@example.com>", std::nullopt},
        {"\"Doe, Ann\" <ann@example.com>", std::nullopt},
        {"bob", Reason::notAnAddress},
        {"@example.com", Reason::notAnAddress},
        {"user@localhost", Reason::incomplete},
        {"an\tn@example.com", Reason::controlCharacter},
        {"a\x07@example.com", Reason::controlCharacter},
        {"ann@example.com\n", Reason::controlCharacter},  // not trimmed here
        {longAddress, Reason::tooLong},
        {"ann@example.com ;", std::nullopt},  // a closing ";" is left out
    };
    for (const auto& c : cases) EXPECT_EQ(ComposePreflight::reason(c.token), c.reason) << c.token;
    // This call trims first, so the trailing newline that reason refuses does no harm here.
    EXPECT_TRUE(ComposePreflight::isAcceptableRecipient(" ann@example.com\n"));
}

TEST(ComposePreflight, ChecksTheThreeFields) {
    // Separators and blanks alone make no token, so there is neither a recipient nor a problem.
    const auto empty = ComposePreflight::check("", " ,; ;, ", "");
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(empty.summary(), std::nullopt);

    // Problems come To first, whatever was typed first; a recipient in two fields counts twice.
    const auto report =
        ComposePreflight::check("ann@example.com, bob", "ann@example.com, a\tb@x.org", "user@localhost");
    // Both are the same address, once in To and once in Cc; the three bad tokens aren't counted.
    EXPECT_EQ(report.recipientCount, 2);
    ASSERT_EQ(report.problems.size(), 3u);
    EXPECT_EQ(report.problems[0], (ComposePreflight::AddressProblem{Field::to, "bob", Reason::notAnAddress}));
    // The tab is shown as a visible symbol in the text, and the id is built from that form.
    EXPECT_EQ(report.problems[1].text, "a\u2424b@x.org");
    EXPECT_EQ(report.problems[1].id(), "Cc:a\u2424b@x.org");
    EXPECT_EQ(report.problems[2].message(), "\u201Cuser@localhost\u201D isn't a complete address.");
    // The first problem is spelled out and the other two of the three are only counted.
    EXPECT_EQ(report.summary(),
              "\u201C"
              "bob\u201D isn't an email address. (and 2 more)");

    // A too-long token is quoted by its first 80 scalars, without an ellipsis.
    const auto tooLong = ComposePreflight::problems(std::string(300, 'a') + "@example.com", Field::bcc);
    ASSERT_EQ(tooLong.size(), 1u);
    EXPECT_EQ(tooLong[0].text, std::string(80, 'a'));
    EXPECT_EQ(tooLong[0].message(), "\u201C" + std::string(80, 'a') + "\u201D is too long to be an address.");
    // The problem text keeps the group's ";".
    EXPECT_EQ(ComposePreflight::problems("Team: bob;", Field::to)[0].text, "Team: bob;");
    // The raw value must match in case too.
    EXPECT_EQ(ComposePreflight::fieldFromRawValue("Cc"), Field::cc);
    EXPECT_EQ(ComposePreflight::fieldFromRawValue("cc"), std::nullopt);
}

}  // namespace
}  // namespace corvane
