/*
 * Feeds hand-built DNS wire bytes and host lists to the record code and compares the results with
 * tables of expected values. wireName and concat build the inputs, the parsing tests then check
 * names alone and names inside whole records, and the last two tests check how one record or
 * provider is picked from several. A missing optional means the input was refused or nothing
 * fitted, which the tests keep apart from an empty name. Nothing is shared between tests and no
 * network is used, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Platform/MXRecords.h"

using namespace corvane;
using Bytes = std::vector<std::uint8_t>;

namespace {

// A name in wire form: each label with its length byte, then the zero byte.
Bytes wireName(const std::vector<std::string>& labels) {
    // {"a", "b"} becomes 1 'a' 1 'b' 0. The length is cut to one byte, so labels must stay under
    // 256 bytes; limits stricter than that are left to the reader under test.
    Bytes out;
    for (const std::string& label : labels) {
        out.push_back(static_cast<std::uint8_t>(label.size()));
        out.insert(out.end(), label.begin(), label.end());
    }
    out.push_back(0);
    return out;
}

// Taking head by value lets callers pass a braced byte list and leaves their own buffers
// unchanged.
Bytes concat(Bytes head, const Bytes& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

}  // namespace

TEST(MXRecords, ReadName) {
    // 63 is the longest label DNS allows. The 64-byte input is otherwise complete, with all its
    // letters and the closing zero, so only its length can cause the refusal. Bytes(63, 'a') needs
    // the round brackets: braces would make a two-byte list.
    const Bytes label63 = concat({63}, concat(Bytes(63, 'a'), {0}));
    const Bytes label64 = concat({64}, concat(Bytes(64, 'a'), {0}));
    struct Case {
        Bytes data;
        std::size_t offset;
        std::optional<std::string> name;
    };
    // The root name, a lone zero byte, is a valid empty string, while an offset equal to the
    // data's size gives no name. ASCII letters come back in lower case.
    const Case cases[] = {
        {{0}, 0, ""},
        {{3, 'W', 'W', 'W', 0}, 0, "www"},
        {wireName({"MX1", "Example", "COM"}), 0, "mx1.example.com"},
        {concat({0xAA, 0xBB}, wireName({"a", "b"})), 2, "a.b"},
        {label63, 0, std::string(63, 'a')},
        {label64, 0, std::nullopt},
        {{192, 12}, 0, std::nullopt},  // compression pointer
        {{3, 'w', 'w'}, 0, std::nullopt},  // label past the end
        {{3, 'w', 'w', 'w'}, 0, std::nullopt},  // no closing zero
        {{}, 0, std::nullopt},
        {{0}, 1, std::nullopt},
        {{2, 0xC3, 0x28, 0}, 0, "\uFFFD("},  // invalid UTF-8 still gives a name
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(MXRecords::readName(cases[i].data, cases[i].offset), cases[i].name) << "case " << i;
}

TEST(MXRecords, ParseMXAndSRV) {
    // Two bytes hold the preference only; without at least a zero byte for the name the record is
    // refused.
    EXPECT_EQ(MXRecords::parseMX(Bytes{0, 10}), std::nullopt);
    // The preference is big-endian: 0x01 0x02 is 1 * 256 + 2 = 258. Unequal bytes make a swapped
    // order show up, as 513.
    EXPECT_EQ(MXRecords::parseMX(concat({0x01, 0x02}, wireName({"mx", "example", "com"}))),
              (MXRecords::MXRecord{258, "mx.example.com"}));
    EXPECT_EQ(MXRecords::parseMX(Bytes{0, 0, 0}), (MXRecords::MXRecord{0, ""}));  // null MX
    // A name that cannot be read refuses the whole record, even though its preference was
    // readable.
    EXPECT_EQ(MXRecords::parseMX(Bytes{0, 0, 192, 4}), std::nullopt);

    EXPECT_EQ(SRVRecord::parse(Bytes{0, 1, 0, 2, 0, 25}), std::nullopt);
    // Three big-endian numbers come before the target: priority 25, weight 256 and port 0x03E1 = 3
    // * 256 + 225 = 993.
    EXPECT_EQ(SRVRecord::parse(concat({0, 25, 1, 0, 0x03, 0xE1}, wireName({"IMAP", "example", "com"}))),
              (SRVRecord{25, 256, 993, "imap.example.com"}));
    EXPECT_EQ(SRVRecord::parse(Bytes{0, 0, 0, 0, 0, 0, 0}), (SRVRecord{0, 0, 0, ""}));
    EXPECT_EQ(SRVRecord::parse(Bytes{0, 0, 0, 0, 0, 0, 5}), std::nullopt);
}

TEST(MXRecords, BestSRV) {
    const SRVRecord a{10, 5, 993, "a.example.com"};
    const SRVRecord b{10, 60, 993, "b.example.com"};
    const SRVRecord c{5, 0, 993, "c.example.com"};
    const SRVRecord b2{10, 60, 143, "b2.example.com"};
    // The lowest priority wins first, so c with 5 beats both tens despite its weight of 0. Only
    // among equal priorities does the higher weight count, 60 over 5 below.
    EXPECT_EQ(MXRecords::bestSRV({a, b, c}), c);
    EXPECT_EQ(MXRecords::bestSRV({a, b}), b);
    EXPECT_EQ(MXRecords::bestSRV({a, b, b2}), b);  // ties keep answer order
    EXPECT_EQ(MXRecords::bestSRV({a, b2, b}), b2);
    const SRVRecord noPort{0, 0, 0, "x.example.com"};
    const SRVRecord notOffered{0, 0, 993, ""};
    const SRVRecord dot{0, 0, 993, "."};
    // Port 0, an empty target and "." each rule a record out. All three have priority 0 and would
    // otherwise beat a, which the next check confirms.
    EXPECT_EQ(MXRecords::bestSRV({noPort, notOffered, dot}), std::nullopt);
    EXPECT_EQ(MXRecords::bestSRV({noPort, a}), a);
    EXPECT_EQ(MXRecords::bestSRV({}), std::nullopt);
}

TEST(MXRecords, PresetFromMXHosts) {
    using V = std::vector<MXRecords::MXRecord>;
    struct Case {
        V hosts;
        std::optional<std::string> id;
    };
    const Case cases[] = {
        {{}, std::nullopt},
        {{{10, "ASPMX.L.GOOGLE.COM."}}, "gmail"},
        {{{0, "contoso-com.mail.protection.outlook.com"}}, "microsoft365"},
        {{{0, "contoso-com.olc.protection.outlook.com"}}, "outlook"},
        {{{10, "mx01.mail.icloud.com"}}, "icloud-custom"},
        {{{10, "in1-smtp.messagingengine.com"}}, "fastmail"},
        {{{1, "mta5.am0.yahoodns.net"}}, "yahoo"},
        {{{10, "mx.zoho.com"}}, "zoho-org"},
        {{{10, "mx2.zohomail.eu"}}, "zoho-eu-org"},
        {{{10, "mx.zoho.in"}}, "zoho-in-org"},
        {{{10, "mx.zoho.com.au"}}, "zoho-com-au-org"},
        {{{10, "mx.zoho.jp"}}, "zoho-jp-org"},
        {{{10, "mx.yandex.net"}}, "yandex"},
        {{{10, "mx00.gmx.net"}}, "gmx"},
        {{{10, "mx00.gmx.com"}}, "gmx-com"},
        {{{10, "mx-ha03.web.de"}}, "webde"},
        {{{10, "mail.protonmail.ch"}}, "proton"},
        {{{10, "google.com.mx.example.net"}}, std::nullopt},  // a provider only in the middle
        {{{10, "notgoogle.com"}}, std::nullopt},
        {{{0, ""}, {10, "mx.example.net"}}, std::nullopt},  // null MX and an unknown host
        // The best preference that belongs to a provider decides, wherever it stands.
        {{{20, "aspmx.l.google.com"}, {10, "mx.unknown.example"}, {15, "in1-smtp.messagingengine.com"}}, "fastmail"},
        {{{10, "aspmx.l.google.com"}, {10, "in1-smtp.messagingengine.com"}}, "gmail"},
    };
    // Hosts match by their ending at a label boundary, ignoring case and a final dot, so
    // "notgoogle.com" fits no provider. In the fastmail row with three hosts, 10 is unknown and
    // passed over, then 15 beats 20; at equal preference the first host listed wins.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(MXRecords::presetID(cases[i].hosts), cases[i].id) << "case " << i;
}
