/*
 * Tests the checks a recipient passes before it reaches a message. Single addresses go through
 * validate, which returns either the parsed address or one Rejection. Lists go through check and
 * checkList, which split fields, drop repeats and collect refused input beside the accepted
 * addresses. The last test covers the text helpers that clean names, build header values, vet
 * message IDs and make hidden characters visible. Expected reasons are exact, so a change in the
 * order of the checks can fail a row even when the address is still refused.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Trust/RecipientGuard.h"

using namespace corvane;
using RecipientGuard::Rejection;

namespace corvane::RecipientGuard {
// GoogleTest finds this by argument-dependent lookup, so it has to sit in the namespace of
// RejectedInput. With it, a failed comparison prints the input and the reason as text.
void PrintTo(const RejectedInput& value, std::ostream* out) {
    *out << value.input << " / " << message(value.reason);
}
}  // namespace corvane::RecipientGuard

namespace {

// Turns the result around for the table: nullopt means the address was accepted.
std::optional<Rejection> rejection(std::string_view address) {
    const auto result = RecipientGuard::validate(address);
    if (result) return std::nullopt;
    return result.error();
}

TEST(RecipientGuardTest, ValidatesOneAddress) {
    // A local part of 64 and a domain of 189 with the @ between them make 254, the longest address
    // accepted. One more letter on either side must be refused. The assertion below guards this
    // sum, since the table relies on it.
    const std::string local64(64, 'l');
    const std::string domain189 =
        std::string(63, 'd') + "." + std::string(63, 'd') + "." + std::string(57, 'd') + ".com";
    ASSERT_EQ((local64 + "@" + domain189).size(), 254u);
    struct Case {
        std::string address;
        std::optional<Rejection> reason;
    };
    // When several faults apply, the row fixes which one is reported: a line break inside the
    // domain counts as a control character, not as a bad domain. Outer white space is trimmed, but
    // a tab before the @ is refused. A display name may have 200 characters and fails at 201.
    const std::vector<Case> cases = {
        {"ann@example.com", std::nullopt},
        {"Ann Lee <ann@example.com>", std::nullopt},
        {" ann@example.com\t", std::nullopt},  // validate alone trims the tab away
        {"j\u00F6rg@example.com", std::nullopt},
        {local64 + "@example.com", std::nullopt},
        {local64 + "l@example.com", Rejection::tooLong},
        {local64 + "@" + domain189, std::nullopt},
        {local64 + "@" + domain189 + "m", Rejection::tooLong},
        {std::string(200, 'N') + " <ann@example.com>", std::nullopt},
        {std::string(201, 'N') + " <ann@example.com>", Rejection::tooLong},
        {std::string(458 - 16, 'N') + " <a@example.com>", Rejection::tooLong},
        {"", Rejection::empty},
        {" \t ", Rejection::empty},
        {"ann@exam\nple.com", Rejection::controlCharacters},
        {"ann\t@example.com", Rejection::controlCharacters},
        {"ann@\u202Emoc.example", Rejection::invisibleCharacters},
        {"a\u200B@example.com", Rejection::invisibleCharacters},
        {"ann@example.com, bob@example.com", Rejection::multipleAddresses},
        {"not an address", Rejection::malformed},
        {"@example.com", Rejection::malformed},
        {".ann@example.com", Rejection::malformed},
        {"ann.@example.com", Rejection::malformed},
        {"an..n@example.com", Rejection::malformed},
        {"ann[1]@example.com", Rejection::malformed},
        {"ann@localhost", Rejection::invalidDomain},
        {"ann@example..com", Rejection::invalidDomain},
        {"ann@example.com.", Rejection::invalidDomain},
        {"ann@" + std::string(64, 'x') + ".com", Rejection::invalidDomain},
        {"ann@-example.com", Rejection::invalidDomain},
        {"ann@ex_ample.com", Rejection::invalidDomain},
        {"ann@example.123", Rejection::invalidDomain},
    };
    for (const auto& c : cases) EXPECT_EQ(rejection(c.address), c.reason) << c.address;

    const auto international = RecipientGuard::validate("Jörg <info@B\u00FCcher.de>");
    ASSERT_TRUE(international);
    // The stored address carries the ASCII domain; the Unicode form appears only in the display
    // text below, with the ASCII form in parentheses.
    EXPECT_EQ(international->address.email, "info@xn--bcher-kva.de");
    EXPECT_EQ(international->address.name, "Jörg");
    EXPECT_EQ(international->asciiDomain, "xn--bcher-kva.de");
    EXPECT_TRUE(international->isInternational);
    EXPECT_EQ(RecipientGuard::display(*international), "Jörg <info@b\u00FCcher.de (xn--bcher-kva.de)>");
    EXPECT_EQ(RecipientGuard::display(*RecipientGuard::validate("ann@example.com")), "ann@example.com");

    EXPECT_EQ(RecipientGuard::message(Rejection::invalidDomain), "The address's domain isn't valid.");
    EXPECT_EQ(RecipientGuard::message(Rejection::multipleAddresses), "Only one address is allowed here.");
}

TEST(RecipientGuardTest, ChecksListsAndShowsWhatWasRefused) {
    // A blank field is neither accepted nor refused, whereas validate reports an empty address as
    // an error.
    EXPECT_EQ(RecipientGuard::check(""), RecipientGuard::ListResult{});
    EXPECT_EQ(RecipientGuard::check("  \t"), RecipientGuard::ListResult{});

    // The third address repeats the first in other letter case. It is dropped silently and does
    // not appear among the refused ones.
    const auto two = RecipientGuard::check("ann@example.com, Bob <bob@example.com>, ANN@Example.com");
    ASSERT_EQ(two.accepted.size(), 2u);
    EXPECT_EQ(two.accepted[0].address.email, "ann@example.com");
    EXPECT_EQ(two.accepted[1].address.name, "Bob");
    EXPECT_TRUE(two.rejected.empty());

    // The fourth field is split at its comma, so its good half is accepted although the other half
    // fails. The last, empty field leaves no trace in either list.
    const std::vector<std::string> entries = {"ann@example.com\t", "bad@exa\nmple.com", "x@\u202Eexample.com",
                                              "good@example.com, broken@", ""};
    const auto result = RecipientGuard::checkList(entries);
    ASSERT_EQ(result.accepted.size(), 1u);
    EXPECT_EQ(result.accepted[0].address.email, "good@example.com");
    // Refusals keep the order of the input, and their hidden characters are written out as escapes
    // so that a user can see them.
    const std::vector<RecipientGuard::RejectedInput> rejected = {
        {"ann@example.com\\u{9}", Rejection::controlCharacters},  // the untrimmed entry is tested
        {"bad@exa\\u{A}mple.com", Rejection::controlCharacters},
        {"x@\\u{202E}example.com", Rejection::invisibleCharacters},
        {"broken@", Rejection::invalidDomain},
    };
    EXPECT_EQ(result.rejected, rejected);
}

TEST(RecipientGuardTest, RemovingRepeatsFromALongListStaysLinear) {
    // 2,000 addresses, then each again in other letter case, in fields of ten.
    constexpr std::size_t count = 2000;
    std::vector<std::string> fields;
    for (const auto& [local, domain] : {std::pair{"person", "@example.com"}, std::pair{"PERSON", "@Example.COM"}}) {
        for (std::size_t i = 0; i < count; i += 10) {
            std::string field;
            // Each field ends in a comma and a space, so splitting leaves an empty piece at its
            // end; the check on rejected below shows that it is not reported.
            for (std::size_t k = i; k < i + 10; ++k) field += local + std::to_string(k) + domain + ", ";
            fields.push_back(field);
        }
    }
    std::size_t work = 0;
    const auto result = RecipientGuard::checkList(fields, &work);
    ASSERT_EQ(result.accepted.size(), count);
    for (std::size_t i = 0; i < count; ++i)
        EXPECT_EQ(result.accepted[i].address.email, "person" + std::to_string(i) + "@example.com");
    EXPECT_TRUE(result.rejected.empty());
    // 4,000 addresses go in, so the bound is 8,000 counted steps, or two for each address.
    // Comparing just the first 2,000 pairwise would take 1,999,000.
    EXPECT_LE(work, 2 * 2 * count);
}

TEST(RecipientGuardTest, CleansAndWritesHeaderTexts) {
    EXPECT_EQ(RecipientGuard::cleaned("a\n\nb", 500), "a b");
    EXPECT_EQ(RecipientGuard::cleaned("\u200B\u202E\u2066", 500), "");
    EXPECT_EQ(RecipientGuard::cleaned("  Ann\u2028Lee\u00AD  ", 500), "Ann Lee");
    EXPECT_EQ(RecipientGuard::cleaned("abcdef", 3), "abc");
    // A name that is empty after cleaning is left out completely, with no empty quotes before the
    // address.
    EXPECT_EQ(RecipientGuard::headerAddress("\u200B\u202E", "ann@example.com"), "ann@example.com");
    EXPECT_EQ(RecipientGuard::headerAddress(std::nullopt, "ann@example.com"), "ann@example.com");
    // The line break turns into a space, so the Bcc text stays inside the quoted name and can't
    // start a header of its own.
    EXPECT_EQ(RecipientGuard::headerAddress("Ann\r\nBcc: x@evil.example", "ann@example.com"),
              "\"Ann Bcc: x@evil.example\" <ann@example.com>");
    const auto list = RecipientGuard::check("Ann Lee <ann@example.com>, bob@example.com");
    EXPECT_EQ(RecipientGuard::headerValue(list.accepted), "Ann Lee <ann@example.com>, bob@example.com");

    // The explicit length of 22 bytes is needed because the text contains a NUL, where a plain C
    // string would end. The literal is split after \x1B because the following e would otherwise be
    // read as another hex digit.
    EXPECT_EQ(RecipientGuard::removingControlCharacters(std::string("a\tb\r\nc\0d\x1B"
                                                                    "e\u202Ef\u2067g\u200Bh",
                                                                    22)),
              "a\tb\r\ncde"
              "fg\u200Bh");
    EXPECT_EQ(RecipientGuard::removingControlCharacters("x\x7Fy\u0085z\u00E9"), "xyz\u00E9");

    EXPECT_EQ(RecipientGuard::safeMessageID("abc@example.com"), "<abc@example.com>");
    EXPECT_EQ(RecipientGuard::safeMessageID(" <abc@example.com> "), "<abc@example.com>");
    EXPECT_EQ(RecipientGuard::safeMessageID("abc.example.com"), std::nullopt);
    EXPECT_EQ(RecipientGuard::safeMessageID("a bc@example.com"), std::nullopt);
    EXPECT_EQ(RecipientGuard::safeMessageID("<a<bc@example.com>"), std::nullopt);
    EXPECT_EQ(RecipientGuard::safeMessageID(std::nullopt), std::nullopt);
    // With 995 letters the ID is 999 characters long, brackets included, and is refused. The next
    // line has 998 and passes.
    EXPECT_EQ(RecipientGuard::safeMessageID("<" + std::string(995, 'a') + "@b>"), std::nullopt);
    EXPECT_TRUE(RecipientGuard::safeMessageID("<" + std::string(994, 'a') + "@b>"));

    const std::string eighty(80, 'x');
    // The mark is added as soon as the text reaches the limit: 80 characters get it although none
    // is cut, while 79 come back unchanged.
    EXPECT_EQ(RecipientGuard::visible(eighty, 80), eighty + "\u2026");
    EXPECT_EQ(RecipientGuard::visible(eighty.substr(1), 80), eighty.substr(1));
    EXPECT_EQ(RecipientGuard::visible("a\u202Eb", 80), "a\\u{202E}b");
}

}  // namespace
