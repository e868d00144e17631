/*
 * Checks how a sender's address is judged, from the bottom up. Hosts are first reduced to their
 * registrable domain, then folded to a skeleton or measured by edit distance, and Lookalike::check
 * combines these with the display name and the trusted domains into one optional warning. The
 * mixed-script test adds IDN::toASCII in front, so the address reaches the check in the form a
 * mail carries.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Trust/IDN.h"
#include "Trust/Lookalike.h"
#include "Trust/RegistrableDomain.h"

using namespace corvane;
using Reason = LookalikeWarning::Reason;

namespace corvane {
// GoogleTest finds this by argument-dependent lookup, so it must stand in the namespace of
// LookalikeWarning. With it a failed comparison prints the warning's sentence instead of raw
// bytes.
void PrintTo(const LookalikeWarning& value, std::ostream* out) { *out << value.message(); }
}  // namespace corvane

namespace {

TEST(RegistrableDomainTest, ReducesHostsToWhatIsRegistered) {
    // The result is the last two labels, or three when those two are a listed suffix: "co.uk" is
    // listed, so "a.b.shop.co.uk" gives "shop.co.uk", while "co.xx" is not and is itself the
    // result. Case is folded and one final dot is dropped, which is why "x.y.." keeps a dot.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"WWW.Example.COM.", "example.com"},
        {"mail.eu.example.com", "example.com"},
        {"a.b.shop.co.uk", "shop.co.uk"},
        {"a.b.shop.co.xx", "co.xx"},
        {"example.com", "example.com"},
        {"localhost", "localhost"},
        {"", ""},
        {"www.example.com", "example.com"},
        // Empty labels count for nothing, but a host of two labels or fewer keeps them.
        {"a..b.c", "b.c"},
        {"a..co.uk.", "a.co.uk"},
        {".example.com", ".example.com"},
        {"x.y..", "x.y."},
    };
    for (const auto& [host, expected] : cases)
        EXPECT_EQ(PrivacyShield::registrableDomain(host), expected) << host;
    // Pins the size of the list, so an entry added or lost by accident shows up here.
    EXPECT_EQ(PrivacyShield::twoLabelSuffixes().size(), 36u);

    // Hosts of one brand count as one site even under different registrable domains, as with
    // amazon.co.uk and amazon.com. A hyphenated addition such as paypal-secure.com does not, nor
    // does a shorter name that merely begins alike.
    EXPECT_TRUE(PrivacyShield::sameSite("paypal.com", "www.paypal.com"));
    EXPECT_TRUE(PrivacyShield::sameSite("paypalobjects.com", "paypal.com"));
    EXPECT_TRUE(PrivacyShield::sameSite("amazon.co.uk", "amazon.com"));
    EXPECT_FALSE(PrivacyShield::sameSite("paypal-secure.com", "paypal.com"));
    EXPECT_FALSE(PrivacyShield::sameSite("pay.com", "paypal.com"));
}

TEST(LookalikeTest, SkeletonAndEditDistance) {
    // Folding lower-cases first, then maps look-alikes: "1" becomes "l". Pairs fold too: in the
    // next line "rn" gives "m", "vv" gives "w" and "cl" gives "d".
    EXPECT_EQ(Lookalike::skeleton("PAYPA1.com"), "paypal.com");
    EXPECT_EQ(Lookalike::skeleton("rnvvcl"), "mwd");
    EXPECT_EQ(Lookalike::skeleton("\u0430\u0440\u0440\u04CF\u0435"), "apple");
    EXPECT_EQ(Lookalike::skeleton("micro$oft"), "mlcrosoft") << "i folds to l, like 1 and |";
    EXPECT_EQ(Lookalike::confusables().size(), 39u);

    // Swapping two neighbouring letters costs one edit, not two.
    EXPECT_EQ(Lookalike::editDistance("paypal", "paypla"), 1u);
    EXPECT_EQ(Lookalike::editDistance("paypal", "paypal"), 0u);
    EXPECT_EQ(Lookalike::editDistance("", "abc"), 3u);
    // Swapping to "ac" and then putting "b" between the swapped letters would take two edits, but
    // that edits the same pair twice.
    EXPECT_EQ(Lookalike::editDistance("ca", "abc"), 3u) << "no substring is edited twice";
    // Distance is counted in characters: the umlaut is two bytes in UTF-8, and a count by bytes
    // would give 2.
    EXPECT_EQ(Lookalike::editDistance("g\u00F6ogle", "google"), 1u);
}

TEST(LookalikeTest, ChecksSenders) {
    struct Case {
        std::optional<std::string> name;
        std::string address;
        std::optional<LookalikeWarning> expected;
    };
    const auto warn = [](Reason reason, std::string domain, std::optional<std::string> imitates) {
        return std::optional<LookalikeWarning>(
            LookalikeWarning{reason, std::move(domain), std::move(imitates)});
    };
    // The rows follow the rules that can decide a case. A name that mentions the sender's own
    // address first gives no warning, whatever address follows it. A brand word must stand whole,
    // so "Pay Pal" names no brand, and a brand as the last label, as in "shop.amazon", is not
    // reported.
    const std::vector<Case> cases = {
        // Protected and trusted senders get nothing, whatever their name says.
        {"PayPal <support@apple.com>", "service@paypal.com", std::nullopt},
        {"Amazon", "it@mail.mycorp.example", std::nullopt},
        {std::nullopt, "news@xn--bcher-kva.mycorp.example", std::nullopt},
        // Same skeleton.
        {std::nullopt, "service@paypa1.com", warn(Reason::imitatesDomain, "paypa1.com", "paypal.com")},
        {std::nullopt, "a@G00GLE.com", warn(Reason::imitatesDomain, "g00gle.com", "google.com")},
        {std::nullopt, "a@rnicrosoft.com", warn(Reason::imitatesDomain, "rnicrosoft.com", "microsoft.com")},
        {std::nullopt, "a@vvhatsapp.com", warn(Reason::imitatesDomain, "vvhatsapp.com", "whatsapp.com")},
        {std::nullopt, "a@mail.paypa1.com", warn(Reason::imitatesDomain, "mail.paypa1.com", "paypal.com")},
        // One typing error in a first label of five or more, same ending.
        {std::nullopt, "a@paypall.com", warn(Reason::imitatesDomain, "paypall.com", "paypal.com")},
        {std::nullopt, "a@netlfix.com", warn(Reason::imitatesDomain, "netlfix.com", "netflix.com")},
        {std::nullopt, "a@paypall.net", std::nullopt},
        {std::nullopt, "a@ebey.com", std::nullopt},
        // International characters.
        {std::nullopt, "a@xn--80ak6aa92e.com",
         warn(Reason::imitatesDomain, "xn--80ak6aa92e.com", "apple.com")},
        {std::nullopt, "a@xn--bcher-kva.com",
         warn(Reason::internationalCharacters, "xn--bcher-kva.com", std::nullopt)},
        // Display names.
        {"support@paypal.com via Help", "x@evil.example",
         warn(Reason::displayNameMismatch, "evil.example", "paypal.com")},
        {"\"ann@evil.example\" bob@other.example", "ann@evil.example", std::nullopt},
        {"PayPal", "x@random.example", warn(Reason::displayNameMismatch, "random.example", "paypal.com")},
        {"PayPal Billing", "x@paypalobjects.com", std::nullopt},
        {"Pay Pal", "x@random.example", std::nullopt},
        // A brand word as a part of an unrelated domain.
        {std::nullopt, "x@paypal.secure-login.example",
         warn(Reason::brandInUnrelatedDomain, "paypal.secure-login.example", "paypal.com")},
        {std::nullopt, "x@login-amazon.example",
         warn(Reason::brandInUnrelatedDomain, "login-amazon.example", "amazon.com")},
        {std::nullopt, "x@shop.amazon", std::nullopt},
        // Nothing to judge.
        {std::nullopt, "no-at-sign.example", std::nullopt},
        {std::nullopt, "x@", std::nullopt},
        {"Ann Lee", "ann@example.org", std::nullopt},
    };
    const std::set<std::string> trusted = {"www.MyCorp.example"};
    for (const auto& c : cases) {
        // The view borrows the string held in the table, which outlives the call.
        const auto name = c.name ? std::optional<std::string_view>(*c.name) : std::nullopt;
        EXPECT_EQ(Lookalike::check(name, c.address, {"mycorp.example"}), c.expected) << c.address;
    }
    EXPECT_EQ(Lookalike::check(std::nullopt, "a@news.mycorp.example", trusted), std::nullopt);
    EXPECT_EQ(Lookalike::protectedDomains().size(), 60u);
    EXPECT_EQ(Lookalike::brandDomains().size(), 38u);
}

TEST(LookalikeTest, MixedScriptDomainsImitateTheLatinOnes) {
    // Each domain has one letter swapped for a look-alike from another script, as a sender's
    // domain arrives: in its "xn--" form.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"p\u0430ypal.com", "paypal.com"},               // Cyrillic a
        {"g\u03BFogle.com", "google.com"},               // Greek omicron
        {"g\u043Eogle.com", "google.com"},               // Cyrillic o
        {"fa\u0441ebook.com", "facebook.com"},           // Cyrillic es
        {"m\u0131crosoft.com", "microsoft.com"},         // dotless i
        {"\u0430\u0440\u0440l\u0435.com", "apple.com"},  // Cyrillic a, er, er, ie
        {"n\u0435tflix.com", "netflix.com"},             // Cyrillic ie
        {"\u0455pot\u0456fy.com", "spotify.com"},        // Cyrillic dze and i
        {"ama\u0290on.com", "amazon.com"},      // z with retroflex hook: not in the table, one edit away
        {"\u0261ithub.com", "github.com"},      // script g
        {"dropbo\u0445.com", "dropbox.com"},    // Cyrillic ha
        {"\u0501ocusign.com", "docusign.com"},  // Cyrillic komi de
    };
    for (const auto& [unicode, imitated] : cases) {
        // A domain that cannot be converted ends the test here, before the optional is
        // dereferenced below.
        const auto ascii = IDN::toASCII(unicode);
        ASSERT_TRUE(ascii) << unicode;
        const auto result = Lookalike::check(std::nullopt, "alerts@" + *ascii, {});
        ASSERT_TRUE(result) << unicode;
        EXPECT_EQ(result->reason, Reason::imitatesDomain) << unicode;
        EXPECT_EQ(result->imitates, imitated) << unicode;
        // The warning keeps the "xn--" form that arrived, although the comparison needs the
        // decoded letters.
        EXPECT_EQ(result->senderDomain, *ascii);
    }
}

}  // namespace
