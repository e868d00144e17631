/*
 * Table-driven checks of how a host is judged public. The first two tests give isPublic bare text,
 * names and IP literals alike, and the third pins the numbers parseIPv4 reads from old-style IPv4
 * spellings. The last two cover resolvesPublic, which checks the text first, then the addresses
 * the resolver returns, and hands those addresses back only when the host passes. One of them uses
 * a recording fake resolver, the other the default resolver with literal addresses. The tests
 * share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Trust/PublicHost.h"

using namespace corvane;

namespace {

TEST(PublicHostTest, JudgesHostTexts) {
    struct Case {
        const char* host;
        bool isPublic;
    };
    const std::vector<Case> cases = {
        // Names.
        {"example.com", true},
        {"Mail.Example.COM.", true},
        {"  example.com\t", true},
        {"localhost", false},
        {"LOCALHOST.", false},
        {"intranet", false},
        {"printer.local", false},
        {"router.home.arpa", false},
        {"wiki.internal", false},
        {"nas.lan", false},
        {"git.corp", false},
        {"hidden.onion", false},
        {"notlocal", false},
        {"mylocal.com", true},
        {"a..b", false},
        {".", false},
        {"", false},
        {"   ", false},
        {"1.2.3.256", false},
        {"host.\xD9\xA3", false},  // an Arabic-Indic digit three as the last label
        {"user@example.com", false},
        {"example.com/path", false},
        // IPv4 in every form a resolver reads.
        {"127.0.0.1", false},
        {"2130706433", false},
        {"0x7f.1", false},
        {"0x7F.0.0.1", false},
        {"0177.0.0.1", false},
        {"127.1", false},
        {"127.0.1", false},
        {"0", false},
        {"10.1.2.3", false},
        {"012.1.2.3", false},
        {"192.168.1.1", false},
        {"100.64.0.1", false},
        {"169.254.10.10", false},
        {"172.31.255.255", false},
        {"172.32.0.1", true},
        {"198.51.100.7", false},
        {"203.0.113.9", false},
        {"224.0.0.1", false},
        {"240.0.0.1", false},
        {"255.255.255.255", false},
        {"11.1.1.1", true},
        {"185004801", true},  // 11.6.232.1
        {"8.8.8.8", true},
        // IPv6.
        {"[::1]", false},
        {"::1", false},
        {"::", false},
        {"::ffff:10.0.0.1", false},
        {"::ffff:7f00:1", false},
        {"::ffff:11.1.1.1", true},
        {"64:ff9b::a00:1", false},
        {"2002:a00:1::", false},
        {"2002:b01:101::", true},
        {"fe80::1", false},
        {"febf::1", false},
        {"fec0::1", false},
        {"fe00::1", true},
        {"fd12::1", false},
        {"fc00::1", false},
        {"ff02::1", false},
        {"100::1", false},
        {"100:0:0:1::1", true},
        {"2001:db8::1", false},
        {"2001:db9::1", true},
        {"[2606:4700::1111]", true},
        {"fe80::1%en0", false},
        {"[fe80::1%25en0]", false},
        {"1::2::3", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PublicHost::isPublic(std::string_view(c.host)), c.isPublic) << c.host;
    // A missing host is refused just like an empty one.
    EXPECT_FALSE(PublicHost::isPublic(std::nullopt));
}

// IPv6 ranges that translate to IPv4 or tunnel over it are judged by the IPv4 addresses they
// carry; the local-use NAT64 prefix belongs to a network's own translator and is never public.
TEST(PublicHostTest, JudgesIPv6RangesThatCarryIPv4) {
    struct Case {
        const char* host;
        bool isPublic;
    };
    const std::vector<Case> cases = {
        // IPv4-mapped ::ffff:0:0/96.
        {"::ffff:127.0.0.1", false},
        {"::ffff:192.168.0.1", false},
        {"::ffff:808:808", true},
        // IPv4-translated ::ffff:0:0:0/96.
        {"::ffff:0:127.0.0.1", false},
        {"::ffff:0:a00:1", false},
        {"[::ffff:0:169.254.169.254]", false},
        {"::ffff:0:8.8.8.8", true},
        {"::ffff:1:8.8.8.8", true},  // outside both: an ordinary address
        // Well-known NAT64 64:ff9b::/96.
        {"64:ff9b::127.0.0.1", false},
        {"64:ff9b::c0a8:1", false},
        {"64:ff9b::8.8.8.8", true},
        // Local-use NAT64 64:ff9b:1::/48, whatever it carries.
        {"64:ff9b:1::a00:1", false},
        {"64:ff9b:1:ffff:ffff:ffff:ffff:ffff", false},
        {"64:ff9b:1:808:8:800::", false},
        {"64:ff9b:2::808:808", true},  // beside the /48
        // Teredo 2001::/32: the server's IPv4 as written, the client's inverted.
        {"2001:0:4136:e378:8000:63bf:3fff:fdd2", false},  // client 192.0.2.45 (documentation)
        {"2001:0:b01:101::f5ff:fffe", false},              // client 10.0.0.1
        {"2001:0:a00:1::f7f7:f7f7", false},                // server 10.0.0.1
        {"2001::1", false},                                // server 0.0.0.0
        {"2001:0:b01:101::f7f7:f7f7", true},               // server 11.1.1.1, client 8.8.8.8
        {"2001:1::f7f7:f7f7", true},                       // beside the /32
    };
    for (const auto& c : cases)
        EXPECT_EQ(PublicHost::isPublic(std::string_view(c.host)), c.isPublic) << c.host;
}

TEST(PublicHostTest, ReadsIPv4LikeInetAton) {
    struct Case {
        const char* text;
        // The optional keeps address zero apart from a failed read: "0x" and "00" give 0, while an
        // empty string gives nullopt.
        std::optional<std::uint32_t> address;
    };
    // The last part fills all the bytes the earlier parts leave. In 1.2.65535 two bytes remain, so
    // the value is 0x0102FFFF, and 65536 no longer fits. Earlier parts hold one byte each, which
    // is why 256.1 fails. A leading 0 means octal, so 08 has a bad digit.
    const std::vector<Case> cases = {
        {"127.0.0.1", 0x7F000001},
        {"2130706433", 0x7F000001},
        {"0x7f.1", 0x7F000001},
        {"0177.0.0.1", 0x7F000001},
        {"127.1", 0x7F000001},
        {"127.0.1", 0x7F000001},
        {"0x7f000001", 0x7F000001},
        {"0x", 0},
        {"00", 0},
        {"1.0x", 0x01000000},
        {"1.2.65535", 0x0102FFFF},
        {"1.16777215", 0x01FFFFFF},
        {"4294967295", 0xFFFFFFFF},
        {"1.2.3.256", std::nullopt},
        {"1.2.65536", std::nullopt},
        {"4294967296", std::nullopt},
        {"256.1", std::nullopt},
        {"1.2.3.4.5", std::nullopt},
        {"1..2", std::nullopt},
        {"1.2.3.", std::nullopt},
        {"", std::nullopt},
        {"08", std::nullopt},
        {"0xg", std::nullopt},
        {"1e3", std::nullopt},
        {"-1", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(PublicHost::parseIPv4(c.text), c.address) << c.text;
}

TEST(PublicHostTest, ResolutionKeepsTheCheckedAddressesForPinning) {
    std::vector<std::string> asked;
    // The inner lambda holds its own copy of the answer, because the parameter is gone once this
    // factory returns. It holds asked by reference, so every fake resolver writes to the same log.
    const auto resolver = [&](std::vector<std::string> answer) {
        return [&asked, answer](const std::string& host) {
            asked.push_back(host);
            return answer;
        };
    };

    const auto good =
        PublicHost::resolvesPublic("Mail.Example.com", resolver({"93.184.216.34", "2606:2800::1"}));
    EXPECT_TRUE(good);
    // The returned host is the lower-cased form, not the text passed in.
    EXPECT_EQ(good.host, "mail.example.com");
    EXPECT_EQ(good.addresses, (std::vector<std::string>{"93.184.216.34", "2606:2800::1"}));

    // One private address among public ones, an empty answer, a zoned address: not public, and
    // nothing is handed back to pin to.
    for (const std::vector<std::string>& answer :
         {std::vector<std::string>{"93.184.216.34", "10.0.0.5"}, std::vector<std::string>{},
          std::vector<std::string>{"fe80::1%eth0"}, std::vector<std::string>{"::ffff:127.0.0.1"}}) {
        const auto result = PublicHost::resolvesPublic("rebind.example.com", resolver(answer));
        EXPECT_FALSE(result);
        EXPECT_TRUE(result.addresses.empty());
    }

    // A host that fails the text check is never resolved.
    asked.clear();
    // The fake answer is a public address on purpose, so the refusal can only come from the host
    // text.
    EXPECT_FALSE(PublicHost::resolvesPublic("localhost", resolver({"93.184.216.34"})));
    EXPECT_FALSE(PublicHost::resolvesPublic(std::nullopt, resolver({"93.184.216.34"})));
    EXPECT_TRUE(asked.empty());
}

TEST(PublicHostTest, SystemResolverReadsLiteralsWithoutTheNetwork) {
    // No resolver is passed here, so the default one runs. Literal addresses keep the test
    // independent of DNS.
    const auto v4 = PublicHost::resolvesPublic("11.1.1.1");
    EXPECT_TRUE(v4);
    EXPECT_EQ(v4.addresses, std::vector<std::string>{"11.1.1.1"});
    const auto v6 = PublicHost::resolvesPublic("[2001:DB9::1]");
    EXPECT_TRUE(v6);
    // The brackets are gone and the hex digits are in lower case: the address comes back in plain
    // numeric form, not as it was typed.
    EXPECT_EQ(v6.addresses, std::vector<std::string>{"2001:db9::1"});
    // numericAddresses only converts and does not judge, so loopback comes back, with the short
    // form 127.1 written out in full.
    EXPECT_EQ(PublicHost::numericAddresses("127.1"), std::vector<std::string>{"127.0.0.1"});
}

}  // namespace
