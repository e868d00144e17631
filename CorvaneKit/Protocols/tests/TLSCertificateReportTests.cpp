// The certificate report: which problems, in which order, and the sentences the user reads.
#include <gtest/gtest.h>

#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <cctype>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Protocols/TLSCertificateReport.h"
#include "Protocols/TLSFingerprint.h"
#include "Protocols/tests/CertificateTestSupport.h"
#include "Support/tests/TestCalendar.h"

namespace corvane {
namespace {

using Problem = TLSCertificateReport::Problem;

// Sixty-four lower-case hex digits, the form in which a report keeps its fingerprint, so the two
// compare directly. kOther is just as well formed but different, which makes it a pin that doesn't
// match.
const std::string kFingerprint = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";
const std::string kOther = "ffeeddccbbaa99887766554433221100ffeeddccbbaa99887766554433221100";

using testing::at;

// Sentences are written in the user's locale and time zone: pin both for the test.
class TLSCertificateReportTest : public ::testing::Test {
protected:
    // The old defaults are read before the new ones are set: both are process-wide, and TearDown
    // has to put them back for tests that run later in the same binary. Without the override, the
    // wording of a date such as "Mar 4, 2026" would depend on the machine's settings.
    void SetUp() override {
        savedLocale_ = icu::Locale::getDefault();
        savedZone_.reset(icu::TimeZone::createDefault());
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(icu::Locale("en_US"), status);
        // ICU takes ownership of the zone given to adoptDefault, so nothing deletes it here. The
        // setDefault in TearDown copies its argument instead, which leaves savedZone_ to free its
        // own object.
        icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone("UTC"));
    }
    void TearDown() override {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(savedLocale_, status);
        icu::TimeZone::setDefault(*savedZone_);
    }

    // A certificate that yields no problem for its own name, within its dates, when the system
    // trusts it. It is returned by value, so a test can spoil its copy without affecting another.
    static X509Summary summary() {
        X509Summary s;
        s.subjectCommonName = "mail.example.com";
        s.issuerCommonName = "Example CA";
        s.issuerOrganization = "Example Trust";
        s.notBefore = at("2025-01-02T00:00:00Z");
        s.notAfter = at("2026-03-04T12:00:00Z");
        s.dnsNames = {"mail.example.com"};
        return s;
    }

    // The default host differs in case from the certificate's name: it must still match, while the
    // sentences show it as typed. A chain length of 2 keeps a self-issued summary from counting as
    // self-signed.
    static TLSCertificateReport report(X509Summary s = summary(), std::string host = "Mail.Example.com",
                                       int chainLength = 2) {
        return TLSCertificateReport(std::move(host), 993, kFingerprint, std::move(s), chainLength);
    }

    icu::Locale savedLocale_;
    std::unique_ptr<icu::TimeZone> savedZone_;
};

// Lies between the baseline's notBefore (January 2025) and notAfter (March 2026), so neither date
// problem arises.
const Date kDuring = at("2025-06-01T00:00:00Z");

TEST_F(TLSCertificateReportTest, EverythingWrongInOrder) {
    X509Summary s = summary();
    s.isSelfIssued = true;
    s.dnsNames = {"a.example", "b.example", "c.example", "d.example", "e.example"};
    s.ipAddresses = {"192.0.2.1"};
    const auto r = report(s, "Mail.Example.com", 1);
    const std::set<std::string> pins{kOther};
    const Date later = at("2027-01-01T00:00:00Z");
    // The second argument, false, says the system doesn't trust the chain, yet untrustedIssuer is
    // absent because other problems were already found. The vector comparison fixes the order as
    // well as the contents.
    EXPECT_EQ(r.problems(later, false, pins),
              (std::vector<Problem>{Problem::pinMismatch, Problem::expired, Problem::hostMismatch,
                                    Problem::selfSigned}));
    EXPECT_EQ(
        r.explanations(later, false, pins),
        "The certificate of Mail.Example.com changed since you trusted it. If you didn't update or reinstall "
        "the server, someone may be intercepting the connection. "
        "The certificate of Mail.Example.com expired on Mar 4, 2026. "
        "The certificate is for a.example, b.example, c.example, 192.0.2.1, not Mail.Example.com. "
        "The certificate of Mail.Example.com is self-signed: no authority vouches for it.");

    // Before notBefore the date problem is notYetValid in place of expired. The empty pin set
    // means that no pin applies, so pinMismatch goes away, and system trust (true) hides neither
    // the host mismatch nor the self-signed problem.
    const Date early = at("2024-01-01T00:00:00Z");
    EXPECT_EQ(r.problems(early, true, {}),
              (std::vector<Problem>{Problem::notYetValid, Problem::hostMismatch, Problem::selfSigned}));
    EXPECT_TRUE(
        r.explanations(early, true, {})
            .starts_with("The certificate of Mail.Example.com isn't valid until Jan 2, 2025. Check your "
                         "computer's date and time. The certificate is for "))
        << r.explanations(early, true, {});
}

TEST_F(TLSCertificateReportTest, UntrustedIssuerOnlyWhenNothingElseIsWrong) {
    const auto r = report();
    EXPECT_EQ(r.problems(kDuring, false, {}), std::vector<Problem>{Problem::untrustedIssuer});
    EXPECT_EQ(r.explanations(kDuring, false, {}),
              "The certificate of Mail.Example.com was issued by Example Trust, which this computer doesn't "
              "trust.");
    EXPECT_EQ(r.problems(kDuring, true, {}), std::vector<Problem>{});
    // With no problem in the list the explanation is still a sentence, a general one. Code that
    // wants to know whether anything is wrong has to look at problems(), not at whether this text
    // is empty.
    EXPECT_EQ(r.explanations(kDuring, true, {}),
              "The certificate of Mail.Example.com couldn't be verified (issued by Example Trust).");

    // The issuer named by organisation, else common name, else in general words.
    X509Summary s = summary();
    s.issuerOrganization.reset();
    EXPECT_EQ(
        report(s).explanations(kDuring, false, {}),
        "The certificate of Mail.Example.com was issued by Example CA, which this computer doesn't trust.");
    // An empty organisation counts as a missing one. With the common name gone too, the text falls
    // through to "an unknown issuer" and doesn't leave a gap after "issued by".
    s.issuerOrganization = "";
    s.issuerCommonName.reset();
    EXPECT_EQ(report(s).explanations(kDuring, false, {}),
              "The certificate of Mail.Example.com was issued by an unknown issuer, which this computer "
              "doesn't trust.");

    // A self-issued leaf sent with more certificates is not self-signed.
    s = summary();
    s.isSelfIssued = true;
    EXPECT_EQ(report(s, "mail.example.com", 2).problems(kDuring, false, {}),
              std::vector<Problem>{Problem::untrustedIssuer});
    EXPECT_EQ(report(s, "mail.example.com", 1).problems(kDuring, false, {}),
              std::vector<Problem>{Problem::selfSigned});
    // A chain length of 0 is treated like 1, and system trust doesn't lift the self-signed
    // problem.
    EXPECT_EQ(report(s, "mail.example.com", 0).problems(kDuring, true, {}),
              std::vector<Problem>{Problem::selfSigned});
}

TEST_F(TLSCertificateReportTest, BoundariesAndPins) {
    const auto r = report();
    // Exactly at either end is valid.
    EXPECT_EQ(r.problems(*summary().notBefore, true, {}), std::vector<Problem>{});
    EXPECT_EQ(r.problems(*summary().notAfter, true, {}), std::vector<Problem>{});
    // One second is enough to cross either end: 12:00:01 on 4 March 2026 is expired, and 23:59:59
    // on 1 January 2025 is not yet valid.
    EXPECT_EQ(r.problems(*summary().notAfter + std::chrono::seconds(1), true, {}),
              std::vector<Problem>{Problem::expired});
    EXPECT_EQ(r.problems(*summary().notBefore - std::chrono::seconds(1), true, {}),
              std::vector<Problem>{Problem::notYetValid});

    // Pins are compared as given; the report's own fingerprint is stored lower-cased.
    std::string upper = kFingerprint;
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF, and plain char may be signed. Digits stay as they are; the letters a to f change.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(r.problems(kDuring, true, {kFingerprint}), std::vector<Problem>{});
    // The same digest in upper case is a mismatch, so callers must pass pins in lower case. In a
    // set of several pins, one match is enough, as the next check shows.
    EXPECT_EQ(r.problems(kDuring, true, {upper}), std::vector<Problem>{Problem::pinMismatch});
    EXPECT_EQ(r.problems(kDuring, true, {kOther, kFingerprint}), std::vector<Problem>{});
    const TLSCertificateReport fromUpper("h.local", 993, upper, summary(), 1);
    EXPECT_EQ(fromUpper.fingerprint, kFingerprint);
    EXPECT_EQ(fromUpper.problems(kDuring, true, {kFingerprint}),
              std::vector<Problem>{Problem::hostMismatch});  // no pin mismatch
}

TEST_F(TLSCertificateReportTest, NamesOfAHostMismatch) {
    X509Summary s = summary();
    // Without alternative names the common name, mail.example.com, decides the match, so a
    // different host is needed to provoke the mismatch. The checks then remove one source of names
    // after another, down to "another name".
    s.dnsNames.clear();
    EXPECT_EQ(report(s, "imap.example.com").explanations(kDuring, true, {}),
              "The certificate is for mail.example.com, not imap.example.com.");  // the common name
    s.subjectCommonName.reset();
    EXPECT_EQ(report(s, "IMAP.example.com").explanations(kDuring, true, {}),
              "The certificate is for another name, not IMAP.example.com.");
    s.ipAddresses = {"192.0.2.1", "0:0:0:0:0:0:0:1"};
    EXPECT_EQ(report(s, "imap.example.com").explanations(kDuring, true, {}),
              "The certificate is for 192.0.2.1, 0:0:0:0:0:0:0:1, not imap.example.com.");
}

TEST_F(TLSCertificateReportTest, FromChainAndConveniences) {
    using namespace testing_der;
    CertificateParts parts;
    parts.subject = name({cn("nas.local")});
    const Bytes leaf = parts.der();
    const Bytes intermediate = CertificateParts{}.der();

    EXPECT_EQ(TLSCertificateReport::fromChain("NAS.local", 993, {}), std::nullopt);
    // The first entry is the leaf and has to parse. Here it is an empty DER sequence, and the
    // readable certificate after it doesn't rescue the report.
    EXPECT_EQ(TLSCertificateReport::fromChain("NAS.local", 993, {Bytes{0x30, 0x00}, leaf}), std::nullopt);

    const auto r = TLSCertificateReport::fromChain("NAS.local", 993, {leaf, intermediate});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->host, "NAS.local");
    EXPECT_EQ(r->port, 993);
    EXPECT_EQ(r->fingerprint, TLSFingerprint::sha256Hex(leaf));
    EXPECT_EQ(r->summary, *X509Summary::fromDER(leaf));
    EXPECT_EQ(r->chainLength, 2);
    EXPECT_EQ(r->displayFingerprint(), TLSFingerprint::formatted(r->fingerprint));
    // The key is lower-cased although host keeps the typed "NAS.local". Reports can therefore
    // share an endpoint key and still be unequal, as the renamed copy below shows.
    EXPECT_EQ(r->endpointKey(), "nas.local:993");
    EXPECT_TRUE(r->isPrivateHost());
    EXPECT_FALSE(report().isPrivateHost());

    // Equality is exact on the host.
    auto renamed = *r;
    renamed.host = "nas.local";
    EXPECT_NE(renamed, *r);
}

TEST_F(TLSCertificateReportTest, JsonAndRawValues) {
    const auto r = report();
    const auto json = encodeJson(r);
    ASSERT_TRUE(json);
    EXPECT_EQ(decodeJson<TLSCertificateReport>(*json), r);
    EXPECT_EQ(std::hash<TLSCertificateReport>{}(*decodeJson<TLSCertificateReport>(*json)),
              std::hash<TLSCertificateReport>{}(r));
    // The object lacks a summary, and decoding fails as a whole; the field is not filled with a
    // default.
    EXPECT_FALSE(
        decodeJson<TLSCertificateReport>(R"({"host":"h","port":1,"fingerprint":"x","chainLength":1})"));

    // These strings are also the JSON form of each problem, so changing one would make previously
    // encoded values unreadable. Matching is exact in case: "Expired" and "selfsigned" are both
    // refused below.
    const std::vector<std::pair<Problem, const char*>> names = {
        {Problem::expired, "expired"},
        {Problem::notYetValid, "notYetValid"},
        {Problem::hostMismatch, "hostMismatch"},
        {Problem::selfSigned, "selfSigned"},
        {Problem::untrustedIssuer, "untrustedIssuer"},
        {Problem::pinMismatch, "pinMismatch"},
    };
    for (const auto& [problem, raw] : names) {
        EXPECT_EQ(TLSCertificateReport::rawValue(problem), raw);
        EXPECT_EQ(TLSCertificateReport::problemFromRawValue(raw), problem);
        EXPECT_EQ(encodeJson(problem), std::string("\"") + raw + "\"");
    }
    EXPECT_EQ(TLSCertificateReport::problemFromRawValue("Expired"), std::nullopt);
    EXPECT_FALSE(decodeJson<Problem>(R"("selfsigned")"));
}

}  // namespace
}  // namespace corvane
