// Whether a certificate covers the host the user typed: DNS names, one-label wildcards, IP
// literals, the common name fallback.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Protocols/TLSHostMatch.h"

namespace corvane {
namespace {

X509Summary certificate(std::vector<std::string> dnsNames, std::vector<std::string> ipAddresses = {},
                        std::optional<std::string> commonName = std::nullopt) {
    X509Summary summary;
    summary.subjectCommonName = std::move(commonName);
    summary.dnsNames = std::move(dnsNames);
    summary.ipAddresses = std::move(ipAddresses);
    return summary;
}

TEST(TLSHostMatch, MatchesTable) {
    struct Case {
        const char* host;
        X509Summary summary;
        bool matches;
    };
    const X509Summary wildcard = certificate({"*.example.com"});
    const X509Summary plain = certificate({"mail.example.com", "imap.example.com."});
    const X509Summary loopbackV6 = certificate({"localhost"}, {"127.0.0.1", "0:0:0:0:0:0:0:1"});
    const std::vector<Case> cases = {
        // Exact names, case and one trailing dot ignored on the host, one on the certificate.
        {"mail.example.com", plain, true},
        {"MAIL.Example.Com", plain, true},
        {"mail.example.com.", plain, true},
        {"mail.example.com..", plain, false},
        {"imap.example.com", plain, true},
        {"smtp.example.com", plain, false},
        {"example.com", plain, false},
        {" mail.example.com", plain, false},  // not trimmed
        // Wildcards: exactly one whole left-most label.
        {"mail.example.com", wildcard, true},
        {"Mail.EXAMPLE.com.", wildcard, true},
        {"example.com", wildcard, false},
        {".example.com", wildcard, false},
        {"a.b.example.com", wildcard, false},
        {"mail.example.org", wildcard, false},
        {"mailexample.com", wildcard, false},
        {"x.com", certificate({"*.com"}), false},
        {"com", certificate({"*.com"}), false},
        {"x.y.com", certificate({"*.com"}), false},
        {"mail.example.com", certificate({"m*.example.com"}), false},
        {"m*.example.com", certificate({"m*.example.com"}), true},  // only the same text
        {"mail.example.com", certificate({"mail.*.com"}), false},
        {"mail.example.com", certificate({"*.example.com."}), true},
        // Internationalised names are compared as written, no conversion either way.
        {"xn--bcher-kva.example", certificate({"xn--bcher-kva.example"}), true},
        {"b\xC3\xBC"
         "cher.example",
         certificate({"xn--bcher-kva.example"}), false},
        {"B\xC3\x9C"
         "CHER.example",
         certificate({}, {},
                     "b\xC3\xBC"
                     "cher.example"),
         true},
        {"xn--bcher-kva.example", certificate({"*.example"}), false},  // single label under it
        {"xn--bcher-kva.mail.example", certificate({"*.mail.example"}), true},
        // IP literals: only iPAddress entries, compared in expanded form.
        {"127.0.0.1", loopbackV6, true},
        {"::1", loopbackV6, true},
        {"[::1]", loopbackV6, true},
        {"[0000:0::1]", loopbackV6, true},
        {"[::1].", loopbackV6, false},  // brackets are stripped before the dot
        {"127.0.0.2", loopbackV6, false},
        {"localhost", loopbackV6, true},
        {"192.0.2.1", certificate({"192.0.2.1"}), false},
        {"192.0.2.1", certificate({"*.2.1"}), false},
        {"192.0.2.1.", certificate({}, {"192.0.2.1"}), true},
        {"FE80::A", certificate({}, {"fe80:0:0:0:0:0:0:a"}), true},
        // The common name counts only without alternative names of either kind.
        {"mail.example.com", certificate({}, {}, "Mail.Example.com"), true},
        {"mail.example.com", certificate({}, {}, "*.example.com"), true},
        {"mail.example.com", certificate({"other.example.com"}, {}, "mail.example.com"), false},
        {"mail.example.com", certificate({}, {"192.0.2.1"}, "mail.example.com"), false},
        {"192.0.2.1", certificate({}, {}, "192.0.2.1"), true},
        {"192.0.2.1", certificate({"x.example"}, {}, "192.0.2.1"), false},
        {"::1", certificate({}, {}, "0:0:0:0:0:0:0:1"), false},  // common name compared as stored
        {"mail.example.com", certificate({}), false},
    };
    for (const Case& c : cases) EXPECT_EQ(TLSHostMatch::matches(c.host, c.summary), c.matches) << c.host;
}

TEST(TLSHostMatch, IPLiteralsAndExpansion) {
    struct Literal {
        const char* text;
        bool isLiteral;
    };
    const Literal literals[] = {
        {"192.168.1.1", true},  {"::1", true},    {"fe80::1%eth0", true}, {"1..2.3.4", true},
        {"256.1.1.1", false},   {"1.2.3", false}, {"1.2.3.4.5", false},   {"a.b.c.d", false},
        {"example.com", false}, {"", false},
    };
    for (const Literal& l : literals) EXPECT_EQ(TLSHostMatch::isIPLiteral(l.text), l.isLiteral) << l.text;

    struct Expansion {
        const char* text;
        const char* expanded;
    };
    const Expansion expansions[] = {
        {"::1", "0:0:0:0:0:0:0:1"},
        {"::", "0:0:0:0:0:0:0:0"},
        {"fe80::1", "fe80:0:0:0:0:0:0:1"},
        {"2001:DB8:0000:0:0:0:0:0ABC", "2001:db8:0:0:0:0:0:abc"},
        {"1:2:3:4:5:6:7::", "1:2:3:4:5:6:7:0"},
        {"1:2:3:4::5:6:7:8", "1:2:3:4:5:6:7:8"},     // already eight groups: no zeros inserted
        {"::ffff:192.0.2.1", "0:0:0:0:0:0:ffff:0"},  // embedded IPv4 counts as 0
        {"fe80::1%eth0", "fe80:0:0:0:0:0:0:0"},
        {"1::2::3", "1:0:0:0:0:0:0:2"},  // after a second "::" ignored
        {"1:2", "1:2"},
        {"192.0.2.1", "192.0.2.1"},
    };
    for (const Expansion& e : expansions) EXPECT_EQ(TLSHostMatch::expandedIPv6(e.text), e.expanded) << e.text;
}

}  // namespace
}  // namespace corvane
