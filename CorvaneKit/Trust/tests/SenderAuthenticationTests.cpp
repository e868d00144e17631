/*
 * Checks how SenderAuthentication turns authentication results into verdicts, domains and a
 * suspicion flag. The tests fill its fields directly, so no header is parsed here. One object is
 * often given new fields between checks, which works only because the answers follow the current
 * fields and are not remembered from an earlier call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Trust/SenderAuthentication.h"

using namespace corvane;
using Verdict = SenderAuthentication::Verdict;

namespace {

AuthResult result(std::string method, std::string word, std::map<std::string, std::string> properties = {}) {
    return AuthResult{std::move(method), std::move(word), std::nullopt, std::move(properties)};
}

TEST(SenderAuthenticationTest, Verdicts) {
    SenderAuthentication auth;
    // With no results at all the verdict is none, not fail.
    EXPECT_EQ(auth.dkimVerdict(), Verdict::none);
    EXPECT_EQ(auth.spfVerdict(), Verdict::none);
    EXPECT_EQ(auth.dmarcVerdict(), Verdict::none);

    // One passing signature is enough, even when a failed one comes before it.
    auth.dkim = {result("dkim", "fail"), result("dkim", "pass")};
    EXPECT_EQ(auth.dkimVerdict(), Verdict::pass);
    auth.dkim = {result("dkim", "neutral"), result("dkim", "temperror")};
    EXPECT_EQ(auth.dkimVerdict(), Verdict::none);
    // Without a pass, permerror counts as a failure, whereas neutral and temperror above leave the
    // verdict at none.
    auth.dkim = {result("dkim", "neutral"), result("dkim", "permerror")};
    EXPECT_EQ(auth.dkimVerdict(), Verdict::fail);

    // Columns are the result word, the SPF verdict and the DMARC verdict. They differ only for
    // permerror, which fails SPF but says nothing for DMARC.
    const std::vector<std::tuple<std::string, Verdict, Verdict>> words = {
        {"pass", Verdict::pass, Verdict::pass},      {"fail", Verdict::fail, Verdict::fail},
        {"permerror", Verdict::fail, Verdict::none}, {"softfail", Verdict::none, Verdict::none},
        {"none", Verdict::none, Verdict::none},      {"temperror", Verdict::none, Verdict::none},
    };
    for (const auto& [word, spf, dmarc] : words) {
        auth.spf = result("spf", word);
        auth.dmarc = result("dmarc", word);
        EXPECT_EQ(auth.spfVerdict(), spf) << word;
        EXPECT_EQ(auth.dmarcVerdict(), dmarc) << word;
    }
}

TEST(SenderAuthenticationTest, Domains) {
    SenderAuthentication auth;
    // The domain is the lowercased part after the @, or the whole value if it has none. An
    // smtp.mailfrom that is present but empty still blocks the fallback to smtp.helo. Empty pieces
    // at the end are dropped, so "a@@" gives "a", and a value of nothing but @ signs comes back
    // whole.
    const std::vector<std::pair<std::map<std::string, std::string>, std::optional<std::string>>> spf = {
        {{{"smtp.mailfrom", "Bounce@Mail.Shop.Example"}}, "mail.shop.example"},
        {{{"smtp.helo", "MX.Shop.Example"}}, "mx.shop.example"},
        {{{"smtp.mailfrom", ""}, {"smtp.helo", "mx.shop.example"}}, std::nullopt},
        {{{"smtp.mailfrom", "a@@"}}, "a"},
        {{{"smtp.mailfrom", "@@"}}, "@@"},
        {{{"header.from", "shop.example"}}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const auto& [properties, domain] : spf) {
        auth.spf = result("spf", "pass", properties);
        EXPECT_EQ(auth.spfDomain(), domain);
    }
    auth.spf.reset();
    EXPECT_EQ(auth.spfDomain(), std::nullopt);

    // The failed result is skipped despite its domain, and the pass with an empty header.d yields
    // to the next one, whose header.i supplies the domain.
    auth.dkim = {result("dkim", "fail", {{"header.d", "fail.example"}}),
                 result("dkim", "pass", {{"header.d", ""}}),
                 result("dkim", "pass", {{"header.i", "News@Shop.Example"}})};
    EXPECT_EQ(auth.dkimPassDomain(), "shop.example");
    // When one result has both properties, header.d wins over header.i.
    auth.dkim = {result("dkim", "pass", {{"header.d", "ESP.example"}, {"header.i", "@shop.example"}})};
    EXPECT_EQ(auth.dkimPassDomain(), "esp.example");
    auth.dkim = {result("dkim", "fail", {{"header.d", "x.example"}})};
    EXPECT_EQ(auth.dkimPassDomain(), std::nullopt);
}

TEST(SenderAuthenticationTest, ImpersonationRule) {
    SenderAuthentication dmarcFail;
    dmarcFail.dmarc = result("dmarc", "fail");
    // A DMARC failure is enough by itself, even with neither name nor address.
    EXPECT_TRUE(dmarcFail.isSuspicious(std::nullopt, std::nullopt));

    SenderAuthentication compauthFail;
    compauthFail.compauth = result("compauth", "fail");
    EXPECT_TRUE(compauthFail.isSuspicious("Ann", "ann@example.com"));

    SenderAuthentication spfFail;
    spfFail.spf = result("spf", "fail");
    // An SPF failure needs more: a name that mentions a known brand and a sender address. The next
    // two checks each take one of these away.
    EXPECT_TRUE(spfFail.isSuspicious("PayPal Billing", "x@evil.example"));
    EXPECT_FALSE(spfFail.isSuspicious("PayPal Billing", std::nullopt));
    EXPECT_FALSE(spfFail.isSuspicious("Ann Lee", "ann@example.com"));
    SenderAuthentication softfail;
    softfail.spf = result("spf", "softfail");
    EXPECT_FALSE(softfail.isSuspicious("PayPal Billing", "x@evil.example"));

    // Matching ignores case, and a name that is itself an address counts as a mention. "Wells
    // Fargo" in two words does not match, though "Wellsfargo" does.
    const std::vector<std::pair<std::optional<std::string>, bool>> names = {
        {std::nullopt, false},       {"", false},
        {"ann@example.com", true},   {"Amazon Orders", true},
        {"IT Department", true},     {"it department", true},
        {"Teamwork Weekly", true},   {"Ann Lee", false},
        {"Bank of America", true},   {"Wells Fargo", false},
        {"Wellsfargo Alerts", true}, {"Jörg Müller", false},
    };
    for (const auto& [name, expected] : names) {
        // The view borrows from the table's string, and an absent name stays distinct from an
        // empty one.
        const auto view = name ? std::optional<std::string_view>(*name) : std::nullopt;
        EXPECT_EQ(SenderAuthentication::mentionsKnownBrand(view), expected) << name.value_or("(absent)");
    }
}

}  // namespace
