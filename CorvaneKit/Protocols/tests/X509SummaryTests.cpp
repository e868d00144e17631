// The certificate reader on hand-made DER: the fields it fills, the outer shape it insists on,
// and the best-effort reading of everything inside.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Protocols/DERReader.h"
#include "Protocols/X509Summary.h"
#include "Protocols/tests/CertificateTestSupport.h"
#include "Support/Json.h"

namespace corvane {
namespace {

using namespace testing_der;

// Lets the tests compare dates as text, with nullopt standing for an absent date.
std::optional<std::string> isoDate(const std::optional<Date>& date) {
    if (!date) return std::nullopt;
    return iso8601::format(*date);
}

// Drives the DER reader alone, since the certificate tests below rest on how it treats lengths. An
// Element is the tag, the offset where the content starts and the offset just past its end, all
// counted from the start of the input.
TEST(DERReader, ReadsDefiniteLengthsAndRefusesTheRest) {
    struct Case {
        Bytes input;
        std::optional<DERReader::Element> expected;
    };
    // A length byte above 0x80 says how many length bytes follow. In 04 81 01 AA one follows and
    // holds 1, so the content runs from 3 to 4; with 84 four follow, so it starts at 6 and ends at
    // 7. The accepted limit is four length bytes, and 0x80 alone, the indefinite form, is refused.
    const Case cases[] = {
        {{0x04, 0x02, 0xAA, 0xBB}, DERReader::Element{0x04, 2, 4}},
        {{0x30, 0x00}, DERReader::Element{0x30, 2, 2}},
        {{0x04, 0x81, 0x01, 0xAA}, DERReader::Element{0x04, 3, 4}},  // non-minimal long form
        {{0x04, 0x84, 0x00, 0x00, 0x00, 0x01, 0xAA}, DERReader::Element{0x04, 6, 7}},
        {{0x04}, std::nullopt},                                            // fewer than two bytes
        {{0x04, 0x80, 0xAA, 0x00, 0x00}, std::nullopt},                    // indefinite
        {{0x04, 0x85, 0x00, 0x00, 0x00, 0x00, 0x01, 0xAA}, std::nullopt},  // five length bytes
        {{0x04, 0x82, 0x01}, std::nullopt},                                // length bytes cut off
        {{0x04, 0x03, 0xAA, 0xBB}, std::nullopt},                          // content runs past the end
        {{0x04, 0x84, 0xFF, 0xFF, 0xFF, 0xFF, 0xAA}, std::nullopt},        // huge length
    };
    for (const Case& c : cases) {
        DERReader reader(c.input);
        const auto element = reader.next();
        EXPECT_EQ(element, c.expected) << ::testing::PrintToString(c.input);
        // A successful read moves the offset to the end of the element, and a refused one leaves
        // it where it was.
        EXPECT_EQ(reader.offset, c.expected ? c.expected->contentEnd : 0u);
    }

    // Elements are read back to back. The second has no content, so it starts and ends at 5, which
    // is also the end of the input; the third read finds nothing and doesn't move.
    DERReader two(Bytes{0x02, 0x01, 0x05, 0x05, 0x00});
    EXPECT_EQ(two.next(), (DERReader::Element{0x02, 2, 3}));
    EXPECT_EQ(two.next(), (DERReader::Element{0x05, 5, 5}));
    EXPECT_EQ(two.next(), std::nullopt);
    EXPECT_EQ(two.offset, 5u);
}

TEST(X509Summary, ReadsNamesDatesAndAlternativeNames) {
    // The default parts make a certificate that reads, so a test replaces just the fields it is
    // about, and `der` then encodes the whole.
    CertificateParts parts;
    parts.subject =
        name({rdn(kCountryOID, kPrintableString, bytes("DE")), cn("Mail.Example.COM"), org("Example AG")});
    parts.issuer = name({cn("Example Issuing CA"), org("Example Trust")});
    // Start and end may use different time types within one validity, as here for a span that
    // crosses 2050.
    parts.validity = validity(utcTime("250301120000Z"), generalizedTime("20550301120000Z"));
    // The tail is what follows the public key. It holds two extension blocks and three alternative
    // name extensions, one of them critical, to show that names are gathered from all of them. The
    // email entry and the DNS name with a non-ASCII letter must not turn up in the result.
    parts.tail = join({
        tlv(0x81, {0x00, 0x01}),  // an issuer unique identifier: passed over
        extensions({basicConstraints(),
                    subjectAltName({dnsName("Mail.Example.COM"), tlv(0x81, bytes("postmaster@example.com")),
                                    dnsName("b\xC3\xA4"
                                            "d.example"),
                                    ipAddress({192, 0, 2, 7}),
                                    ipAddress({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}),
                                    dnsName("*.example.com")},
                                   /*critical=*/true),
                    subjectAltName({dnsName("second.example")})}),
        extensions({subjectAltName(
            {ipAddress({0x20, 0x01, 0x0d, 0xb8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x0a, 0xbc})})}),
    });

    const auto summary = X509Summary::fromDER(parts.der());
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->subjectCommonName, "Mail.Example.COM");  // names keep their case
    EXPECT_EQ(summary->subjectOrganization, "Example AG");
    EXPECT_EQ(summary->issuerCommonName, "Example Issuing CA");
    EXPECT_EQ(summary->issuerOrganization, "Example Trust");
    EXPECT_EQ(isoDate(summary->notBefore), "2025-03-01T12:00:00Z");
    EXPECT_EQ(isoDate(summary->notAfter), "2055-03-01T12:00:00Z");
    // The DNS names are lowercased, unlike the common name, and keep their order across the
    // extensions.
    EXPECT_EQ(summary->dnsNames,
              (std::vector<std::string>{"mail.example.com", "*.example.com", "second.example"}));
    // The last address comes from the second extension block. Its bytes pair up into groups: 20 01
    // gives 2001, 0d b8 gives db8 and 0a bc gives abc, without leading zeros.
    EXPECT_EQ(summary->ipAddresses,
              (std::vector<std::string>{"192.0.2.7", "0:0:0:0:0:0:0:1", "2001:db8:0:0:0:0:0:abc"}));
    EXPECT_FALSE(summary->isSelfIssued);
}

TEST(X509Summary, VersionOneAndNoExtensionsStillRead) {
    CertificateParts parts;
    // Takes away the [0] element, so the serial number becomes the first element of the TBS part.
    parts.version.reset();
    const auto summary = X509Summary::fromDER(parts.der());
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->subjectCommonName, "mail.example.com");
    EXPECT_EQ(summary->issuerOrganization, "Corvane Test");
    EXPECT_TRUE(summary->dnsNames.empty());
    EXPECT_TRUE(summary->ipAddresses.empty());
    // The default subject has no organisation, and that reads as absent, not as an empty string.
    EXPECT_EQ(summary->subjectOrganization, std::nullopt);
}

// The other side of the best-effort reading: if the certificate, its TBS part or one of the
// elements from serial to subject has the wrong tag, an unreadable length or isn't there, there is
// no summary at all.
TEST(X509Summary, TheOuterShapeDecides) {
    using Breaker = Bytes (*)(std::uint8_t, const Bytes&);
    // Each case alters one fresh set of default parts, so its damage is the only reason for the
    // refusal.
    struct Case {
        const char* what;
        std::function<void(CertificateParts&)> change;
    };
    const std::vector<Case> cases = {
        {"the element after the version is not a serial",
         [](CertificateParts& p) { p.serial = tlv(0x30, {}); }},
        {"serial missing after version",
         [](CertificateParts& p) {
             // With the algorithm gone too, the element after the version is the issuer, a
             // SEQUENCE where an INTEGER is required.
             p.serial.clear();
             p.signatureAlgorithm.clear();
         }},
        {"algorithm is not a SEQUENCE",
         [](CertificateParts& p) { p.signatureAlgorithm = tlv(0x06, {0x2A}); }},
        {"issuer is a SET", [](CertificateParts& p) { p.issuer = tlv(0x31, {}); }},
        {"validity missing",
         [](CertificateParts& p) {
             // Clearing the validity alone would not do: the subject and the public key are
             // SEQUENCEs as well and could be taken for the validity and the subject. Removing all
             // three leaves too few elements.
             p.validity.clear();
             p.subject.clear();
             p.publicKey.clear();
         }},
        {"subject missing",
         [](CertificateParts& p) {
             // The public key goes as well, for the same reason: it is a SEQUENCE and could pass
             // for the subject.
             p.subject.clear();
             p.publicKey.clear();
         }},
        {"TBS indefinite", [](CertificateParts& p) { p.wrapTBS = static_cast<Breaker>(indefinite); }},
        {"TBS five-byte length",
         [](CertificateParts& p) { p.wrapTBS = static_cast<Breaker>(fiveByteLength); }},
        {"certificate indefinite",
         [](CertificateParts& p) { p.wrapCertificate = static_cast<Breaker>(indefinite); }},
        {"certificate five-byte length",
         [](CertificateParts& p) { p.wrapCertificate = static_cast<Breaker>(fiveByteLength); }},
        {"serial indefinite", [](CertificateParts& p) { p.serial = indefinite(0x02, {0x01}); }},
        {"algorithm five-byte length",
         [](CertificateParts& p) { p.signatureAlgorithm = fiveByteLength(0x30, tlv(0x06, {0x2A})); }},
        {"issuer indefinite", [](CertificateParts& p) { p.issuer = indefinite(0x30, cn("x")); }},
        {"validity five-byte length",
         [](CertificateParts& p) { p.validity = fiveByteLength(0x30, join({utcTime("250101000000Z")})); }},
        {"subject indefinite", [](CertificateParts& p) { p.subject = indefinite(0x30, cn("x")); }},
    };
    for (const Case& c : cases) {
        CertificateParts parts;
        c.change(parts);
        EXPECT_EQ(X509Summary::fromDER(parts.der()), std::nullopt) << c.what;
    }
    EXPECT_EQ(X509Summary::fromDER(Bytes{}), std::nullopt);
    // A good certificate inside a SET: the outermost tag alone is enough to refuse it.
    EXPECT_EQ(X509Summary::fromDER(tlv(0x31, CertificateParts{}.der())), std::nullopt);

    // Without a version, a first element that is neither [0] nor INTEGER.
    CertificateParts noVersion;
    // With no version, the first element has to be the serial, and an OCTET STRING is not accepted
    // in its place.
    noVersion.version.reset();
    noVersion.serial = tlv(0x04, {0x01});
    EXPECT_EQ(X509Summary::fromDER(noVersion.der()), std::nullopt);
}

TEST(X509Summary, DamageInsideIsPassedOverKeepingWhatCameBefore) {
    // Inside the extensions: the walk ends, names found before stay.
    CertificateParts parts;
    // The second name has an indefinite length, so where the third begins can't be known, and
    // "after.example" is lost with it. The extension around them has a sound length, so the next
    // extension is still found.
    parts.tail = extensions({subjectAltName({dnsName("kept.example"), indefinite(0x82, bytes("lost.example")),
                                             dnsName("after.example")}),
                             subjectAltName({dnsName("next.example")})});
    auto summary = X509Summary::fromDER(parts.der());
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->dnsNames, (std::vector<std::string>{"kept.example", "next.example"}));

    // A broken extension ends the walk of the extension list.
    parts.tail =
        extensions({subjectAltName({dnsName("one.example")}), fiveByteLength(0x30, Bytes{0x06, 0x00}),
                    subjectAltName({dnsName("two.example")})});
    // This time the unreadable length belongs to an extension itself, one level further out, so
    // everything after it in the list is out of reach, "two.example" included.
    summary = X509Summary::fromDER(parts.der());
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->dnsNames, (std::vector<std::string>{"one.example"}));

    // Unexpected shapes are passed over: [3] without a SEQUENCE, a value that isn't an OCTET
    // STRING, an OCTET STRING without GeneralNames, a subjectAltName OID of the wrong length.
    parts.tail = join(
        {tlv(0xA3, tlv(0x04, {})),
         extensions(
             {tlv(0x30, join({tlv(0x06, kSubjectAltNameOID), tlv(0x03, tlv(0x30, dnsName("a.example")))})),
              tlv(0x30, join({tlv(0x06, kSubjectAltNameOID), tlv(0x04, tlv(0x04, dnsName("b.example")))})),
              tlv(0x30,
                  join({tlv(0x06, {0x55, 0x1D, 0x11, 0x00}), tlv(0x04, tlv(0x30, dnsName("c.example")))})),
              subjectAltName({dnsName("d.example")})})});
    // These shapes are odd but have readable lengths, so the walk can step over each one, from the
    // first [3] block on to the second. The OID with a trailing 0x00 begins with the bytes of the
    // real one, so it would be accepted if only a prefix were compared.
    summary = X509Summary::fromDER(parts.der());
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->dnsNames, (std::vector<std::string>{"d.example"}));

    // Inside a Name: that Name's walk ends; the other Name is untouched.
    parts = CertificateParts{};
    // The broken element sits between two good ones: the organisation before it is kept, and the
    // common name after it is not reached.
    parts.subject =
        tlv(0x30, join({org("Before"),
                        indefinite(0x31, tlv(0x30, join({tlv(0x06, kCommonNameOID), tlv(0x0C, bytes("x"))}))),
                        cn("After")}));
    summary = X509Summary::fromDER(parts.der());
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->subjectOrganization, "Before");
    EXPECT_EQ(summary->subjectCommonName, std::nullopt);
    // Issuer and subject are walked separately, so damage in one doesn't cost the other its
    // fields.
    EXPECT_EQ(summary->issuerCommonName, "Test CA");

    // An attribute without an OID or without a value is passed over, the walk goes on.
    parts.subject = tlv(0x30, join({tlv(0x31, tlv(0x30, tlv(0x0C, bytes("no oid")))),
                                    tlv(0x31, tlv(0x30, tlv(0x06, kOrganizationOID))), cn("Still read")}));
    // Both incomplete attributes have sound lengths. That is the difference from the case before,
    // and the reason the common name after them is still read.
    summary = X509Summary::fromDER(parts.der());
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->subjectCommonName, "Still read");
    EXPECT_EQ(summary->subjectOrganization, std::nullopt);

    // Unreadable or missing dates leave their field absent.
    parts = CertificateParts{};
    // The first time is readable DER whose text carries an offset, and the second has an
    // indefinite length. The SEQUENCE around them is intact, so the certificate still gives a
    // summary.
    parts.validity = tlv(0x30, join({utcTime("2501010000+0100"), indefinite(0x17, bytes("350101000000Z"))}));
    summary = X509Summary::fromDER(parts.der());
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->notBefore, std::nullopt);
    EXPECT_EQ(summary->notAfter, std::nullopt);
    // An empty validity still has the outer shape the reader insists on, unlike one that is left
    // out altogether.
    parts.validity = tlv(0x30, {});
    EXPECT_TRUE(X509Summary::fromDER(parts.der()));
}

TEST(X509Summary, NameValuesAreDecodedAndCleaned) {
    struct Case {
        const char* what;
        Bytes subject;
        // nullopt means that the subject has no common name, while an empty string means it has
        // one with nothing left after cleaning. The last two cases keep these apart.
        std::optional<std::string> commonName;
    };
    const std::string long300(300, 'a');
    Bytes bmp;
    // A BMPString stores each character as two bytes, high byte first: é (U+00E9) becomes 00 E9
    // and 日 (U+65E5) becomes 65 E5. All characters used here fit in a single unit.
    for (const char16_t unit : std::u16string(u"Soci\u00e9t\u00e9 \u65e5\u672c")) {
        bmp.push_back(static_cast<std::uint8_t>(unit >> 8));
        bmp.push_back(static_cast<std::uint8_t>(unit));
    }
    // Cleaning turns a run of control characters into one space, trims the ends, and drops
    // invisible formatting characters without a space. In a BMPString the pair D83D DE00 combines
    // to 0x10000 + 0x3D * 0x400 + 0x200 = U+1F600, while D800 without a partner becomes U+FFFD and
    // reading goes on with the next unit. In the Latin-1 case E9 would open a three-byte UTF-8
    // sequence, but "l" follows, so each byte is read as one character.
    const std::vector<Case> cases = {
        {"the later of two common names", name({cn("first"), cn("second")}), "second"},
        {"two in one RDN",
         tlv(0x30, tlv(0x31, join({tlv(0x30, join({tlv(0x06, kCommonNameOID), tlv(0x0C, bytes("a"))})),
                                   tlv(0x30, join({tlv(0x06, kCommonNameOID), tlv(0x0C, bytes("b"))}))}))),
         "b"},
        {"cut to 200 characters", name({cn(long300)}), std::string(200, 'a')},
        {"line break becomes one space", name({cn("Mail\r\nServer")}), "Mail Server"},
        {"controls trimmed at the ends", name({cn("\tserver\n")}), "server"},
        {"bidi override and zero-width space dropped",
         name({cn("evil\xE2\x80\xAE"
                  "gpj.exe\xE2\x80\x8B")}),
         "evilgpj.exe"},
        {"BMPString", name({rdn(kCommonNameOID, kBMPString, bmp)}), "Soci\u00e9t\u00e9 \u65e5\u672c"},
        {"BMPString, final odd byte ignored", name({rdn(kCommonNameOID, kBMPString, {0x00, 0x41, 0x00})}),
         "A"},
        {"BMPString, lone surrogate", name({rdn(kCommonNameOID, kBMPString, {0xD8, 0x00, 0x00, 0x41})}),
         "\uFFFDA"},
        {"BMPString, surrogate pair", name({rdn(kCommonNameOID, kBMPString, {0xD8, 0x3D, 0xDE, 0x00})}),
         "\U0001F600"},
        {"Latin-1 when not UTF-8", name({rdn(kCommonNameOID, 0x14, {'c', 0xE9, 'l', 0xE8, 'b', 'r', 'e'})}),
         "c\u00e9l\u00e8bre"},
        {"empty after cleaning is present and empty", name({cn("\x01\x02 ")}), ""},
        {"absent", name({org("only an organisation")}), std::nullopt},
    };
    for (const Case& c : cases) {
        CertificateParts parts;
        parts.subject = c.subject;
        const auto summary = X509Summary::fromDER(parts.der());
        ASSERT_TRUE(summary) << c.what;
        EXPECT_EQ(summary->subjectCommonName, c.commonName) << c.what;
    }

    // The same organisation as BMPString and as UTF8String reads the same.
    CertificateParts asBMP, asUTF8;
    // Uses the bytes built above, so both certificates hold the same text under different string
    // types and in different encodings.
    asBMP.subject = name({rdn(kOrganizationOID, kBMPString, bmp)});
    asUTF8.subject = name({org("Soci\u00e9t\u00e9 \u65e5\u672c")});
    EXPECT_EQ(X509Summary::fromDER(asBMP.der())->subjectOrganization,
              X509Summary::fromDER(asUTF8.der())->subjectOrganization);
}

// The test is on the encoded names, not on the text read from them.
TEST(X509Summary, SelfIssuedMeansTheSameNameBytes) {
    CertificateParts parts;
    parts.subject = name({cn("Same"), org("Same Org")});
    parts.issuer = name({cn("Same"), org("Same Org")});
    EXPECT_TRUE(X509Summary::fromDER(parts.der())->isSelfIssued);

    // The same text under another string type: the tag byte differs, so the names no longer count
    // as the same although both would read "Same".
    parts.issuer = name({cn("Same", kPrintableString), org("Same Org")});
    EXPECT_FALSE(X509Summary::fromDER(parts.der())->isSelfIssued);
}

TEST(X509Summary, TimesTable) {
    struct Case {
        // 0x17 is the DER tag of UTCTime, with a two-digit year, and 0x18 that of GeneralizedTime,
        // with four digits. The same digits therefore mean different things under each, and any
        // other tag is refused.
        std::uint8_t tag;
        const char* text;
        std::optional<std::string> expected;
    };
    // The accepted forms end in Z. Seconds may be left out, and a GeneralizedTime may carry a
    // fraction, which is cut off rather than rounded: 45.987 gives 45. "2025010215304Z" has 13
    // digits, between the 12 without seconds and the 14 with them, so it is refused. The values
    // must also exist in the calendar: 29 February passes for 2024, but 30 February doesn't pass
    // for 2025.
    const Case cases[] = {
        {0x17, "491231235959Z", "2049-12-31T23:59:59Z"},
        {0x17, "500101000000Z", "1950-01-01T00:00:00Z"},
        {0x17, "2501021530Z", "2025-01-02T15:30:00Z"},  // no seconds
        {0x17, "250102153000+0100", std::nullopt},      // offsets are refused
        {0x17, "250102153000", std::nullopt},
        {0x17, "2501021530", std::nullopt},
        {0x17, "25010215Z", std::nullopt},  // too short
        {0x17, "xx0102153000Z", std::nullopt},
        {0x17, "Z", std::nullopt},
        {0x18, "20250102153045Z", "2025-01-02T15:30:45Z"},
        {0x18, "20250102153045.987Z", "2025-01-02T15:30:45Z"},
        {0x18, "202501021530Z", "2025-01-02T15:30:00Z"},
        {0x18, "20250102153045-0500", std::nullopt},
        {0x18, "2025010215304Z", std::nullopt},
        {0x18, "2025a102153045Z", std::nullopt},
        {0x18, "20251301000000Z", std::nullopt},  // month 13
        {0x18, "20250230000000Z", std::nullopt},  // 30 February
        {0x18, "20250101240000Z", std::nullopt},  // hour 24
        {0x18, "20240229000000Z", "2024-02-29T00:00:00Z"},
        {0x18, "99991231235959Z", "9999-12-31T23:59:59Z"},  // the usual "no expiry"
        {0x18, "16000101000000Z", "1600-01-01T00:00:00Z"},
        {0x18, "00000101000000Z", "0000-01-01T00:00:00Z"},
        // No field has a sign (a year -99 would not even come back from the summary's JSON).
        {0x18, "-0991231235959.5Z", std::nullopt},
        {0x18, "+0991231235959Z", std::nullopt},
        {0x18, "2025+1+2153045Z", std::nullopt},
        {0x17, "25+1021530Z", std::nullopt},
        {0x04, "20250102153045Z", std::nullopt},  // not a time type
        {0x17, "2501021530\xC3\xA9Z", std::nullopt},
    };
    for (const Case& c : cases) {
        // parseTime takes the content bytes without tag and length, so the text goes in as it
        // stands.
        const Bytes content = bytes(c.text);
        EXPECT_EQ(isoDate(X509Summary::parseTime(c.tag, content)), c.expected) << c.text;
    }
}

TEST(X509Summary, IPAddressText) {
    struct Case {
        Bytes address;
        const char* text;
    };
    // Sixteen bytes are written as eight hex groups, so 02 1A becomes "21a". Any other length
    // becomes decimal bytes joined by dots, which covers the four of IPv4, the eight of an address
    // with its mask, odd sizes such as two, and none at all, which gives an empty string.
    const Case cases[] = {
        {{127, 0, 0, 1}, "127.0.0.1"},
        {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, "0:0:0:0:0:0:0:1"},
        {{0xFE, 0x80, 0, 0, 0, 0, 0, 0, 0x02, 0x1A, 0x2B, 0xFF, 0xFE, 0x3C, 0x4D, 0x5E},
         "fe80:0:0:0:21a:2bff:fe3c:4d5e"},
        {{10, 0, 0, 1, 255, 255, 255, 0},
         "10.0.0.1.255.255.255.0"},  // address and mask (a name constraint form)
        {{1, 2}, "1.2"},
        {{}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(X509Summary::ipAddressText(c.address), c.text);
}

TEST(X509Summary, JsonLeavesOutAbsentFieldsAndRoundTrips) {
    // The values follow the order of the members: subject name and organisation, issuer name and
    // organisation, start, end, DNS names, addresses, self-issued. Neighbours share a type, so two
    // swapped values would still compile.
    X509Summary summary{"mail.example.com",
                        std::nullopt,
                        "Test CA",
                        "Corvane Test",
                        iso8601::parse("2025-01-01T00:00:00Z"),
                        std::nullopt,
                        {"mail.example.com"},
                        {"127.0.0.1"},
                        false};
    const auto json = encodeJson(summary);
    ASSERT_TRUE(json);
    // The text is compared exactly, so it also fixes the order of the keys, which is alphabetical.
    // The subject's organisation and the end date are absent, and their keys are left out rather
    // than written as null.
    EXPECT_EQ(
        *json,
        R"({"dnsNames":["mail.example.com"],"ipAddresses":["127.0.0.1"],"isSelfIssued":false,)"
        R"("issuerCommonName":"Test CA","issuerOrganization":"Corvane Test","notBefore":"2025-01-01T00:00:00Z",)"
        R"("subjectCommonName":"mail.example.com"})");
    // The keys that were left out come back as absent fields, so the decoded value equals the one
    // encoded.
    EXPECT_EQ(decodeJson<X509Summary>(*json), summary);
    // Only the optional fields may be left out. This text has no "ipAddresses", and a list is
    // required even when it is empty, so decoding fails.
    EXPECT_FALSE(decodeJson<X509Summary>(R"({"dnsNames":[],"isSelfIssued":true})"));
    // Equal summaries must hash alike, or they could not serve as keys in an unordered container.
    EXPECT_EQ(std::hash<X509Summary>{}(summary), std::hash<X509Summary>{}(*decodeJson<X509Summary>(*json)));
}

}  // namespace
}  // namespace corvane
