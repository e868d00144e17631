// Fingerprints as the user types them, endpoint keys, and where pins are allowed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "Protocols/TLSFingerprint.h"
#include "Protocols/TLSPinning.h"

namespace corvane {
namespace {

// Sixty-four lower-case digits, the length of a SHA-256 in hex. Accepted rows below must come back
// as exactly this string.
const std::string kDigits = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

// The separator goes between groups, not at either end, and the last group may be short: "abcdef"
// in fours with " " gives "abcd ef". A size of zero would loop forever.
std::string grouped(const std::string& digits, std::size_t size, const std::string& separator) {
    std::string text;
    for (std::size_t i = 0; i < digits.size(); i += size) {
        if (i > 0) text += separator;
        text += digits.substr(i, size);
    }
    return text;
}

TEST(TLSFingerprint, Sha256OfTheBytes) {
    // No bytes is valid input with a digest of its own, not an error.
    EXPECT_EQ(TLSFingerprint::sha256Hex({}),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    const std::string abc = "abc";
    EXPECT_EQ(
        TLSFingerprint::sha256Hex(std::span(reinterpret_cast<const std::uint8_t*>(abc.data()), abc.size())),
        "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(TLSFingerprint, NormalizedTable) {
    std::string upper = kDigits;
    // The inner cast matters because std::toupper is undefined for negative values, which a plain
    // char can hold.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    struct Case {
        std::string text;
        bool accepted;
    };
    // Spaces and colons may stand anywhere, in any mix, and letter case is ignored. Other
    // characters cause rejection even where 64 good digits remain, as in the hyphen, tab and
    // newline rows. A label such as "SHA256:" is not stripped.
    const Case cases[] = {
        {kDigits, true},
        {upper, true},
        {grouped(upper, 2, ":"), true},  // as browsers show it
        {grouped(kDigits, 4, " "), true},
        {" " + kDigits + " ", true},
        {grouped(kDigits, 2, ": "), true},
        {kDigits.substr(1), false},  // 63 digits
        {kDigits + "0", false},      // 65 digits
        {grouped(kDigits, 2, "-"), false},
        {kDigits + "\n", false},
        {grouped(kDigits, 8, "\t"), false},
        {"SHA256:" + kDigits, false},  // "S", "H" are not hex digits
        {"sha256 " + kDigits, false},
        {"", false},
        {std::string(64, 'g'), false},
        {"\xEF\xBC\xA1" + kDigits.substr(1), false},  // a fullwidth "A" is not a hex digit here
    };
    for (const Case& c : cases) {
        const auto normalized = TLSFingerprint::normalized(c.text);
        EXPECT_EQ(normalized.has_value(), c.accepted) << c.text;
        if (c.accepted) {
            EXPECT_EQ(*normalized, kDigits) << c.text;
        }
    }
}

TEST(TLSFingerprint, DisplayForm) {
    const std::string formatted = TLSFingerprint::formatted(kDigits);
    // 64 digits form 32 pairs, so 32 * 2 digits plus 31 colons make 95 characters.
    EXPECT_EQ(formatted.size(), 95u);
    EXPECT_EQ(formatted.substr(0, 12), "01:23:45:67:");
    EXPECT_EQ(std::count(formatted.begin(), formatted.end(), ':'), 31);
    // The display form must be accepted as input again and lead back to the same digits.
    EXPECT_EQ(TLSFingerprint::normalized(formatted), kDigits);
    // Input of the wrong length is still formatted: "abc" yields the pair "AB", and the odd last
    // digit is dropped.
    EXPECT_EQ(TLSFingerprint::formatted("abc"), "AB");
    EXPECT_EQ(TLSFingerprint::formatted(""), "");
}

TEST(TLSPinning, EndpointKeys) {
    struct Case {
        const char* host;
        int port;
        const char* key;
    };
    // Surrounding blanks go, letters become lower case and a single trailing dot is removed, so a
    // name ending in two dots keeps one. IPv6 addresses end up in exactly one pair of brackets,
    // whether typed with them or not. An empty host still gives a key.
    const Case cases[] = {
        {" \tMail.Example.COM. ", 993, "mail.example.com:993"},
        {"mail.example.com..", 993, "mail.example.com.:993"},
        {"fe80::1", 993, "[fe80::1]:993"},
        {"[FE80::1]", 465, "[fe80::1]:465"},
        {"[::1].", 25, "[::1]:25"},
        {"192.168.1.10", 587, "192.168.1.10:587"},
        {"", 0, ":0"},
    };
    for (const Case& c : cases) EXPECT_EQ(TLSPinning::endpointKey(c.host, c.port), c.key) << c.host;
}

TEST(TLSPinning, PrivateHostsTable) {
    struct Case {
        const char* host;
        bool isPrivate;
    };
    // The rows sit on the edges of the ranges: 172.16 to 172.31 is private but 172.15 and 172.32
    // are not, and febf::1 is private while fec0::1 is not. A name without a dot counts as
    // private, which is why "mylocal" passes, but "1.2.3" and "10.0.0" are neither full addresses
    // nor single names. Suffixes match whole labels, so "xhome.arpa" fails.
    const Case cases[] = {
        {"192.168.1.10", true},
        {"10.0.0.1", true},
        {"172.16.0.1", true},
        {"172.20.0.1", true},
        {"172.31.255.255", true},
        {"169.254.3.3", true},
        {"127.0.0.5", true},
        {"fd00::1", true},
        {"fc00::1", true},
        {"[fe80::1]", true},
        {"FE80::1", true},
        {"febf::1", true},
        {"::1", true},
        {"[::1]", true},
        {"localhost", true},
        {"LocalHost.", true},
        {"nas", true},
        {"nas.", true},
        {"mail.local", true},
        {"Printer.Local.", true},
        {"home.arpa", true},
        {"nas.home.arpa", true},
        {" mail.local\t", true},
        {"172.32.0.1", false},
        {"172.15.0.1", false},
        {"300.1.1.1", false},
        {"192.169.1.1", false},
        {"169.253.1.1", false},
        {"8.8.8.8", false},
        {"1.2.3", false},
        {"10.0.0", false},
        {"2001:db8::1", false},
        {"fec0::1", false},
        {"::", false},
        {"zz::1", false},
        {"1fc00::1", false},
        {"example.com", false},
        {"mail.example.com", false},
        {"mylocal", true},
        {"notlocal.com", false},
        {"xhome.arpa", false},
        {"", false},
        {"  ", false},
        {"[]", false},
    };
    for (const Case& c : cases) EXPECT_EQ(TLSPinning::isPrivateHost(c.host), c.isPrivate) << c.host;
}

}  // namespace
}  // namespace corvane
