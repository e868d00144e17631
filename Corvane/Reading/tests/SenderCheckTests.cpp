/*
 * Checks how SenderCheck turns authentication results into a state, a reason, a badge, the detail
 * rows and a warning banner. The tests describe results as short words such as "pass" or "fail",
 * and two helpers build the authentication record from them. State and reason are compared
 * separately because they don't go together: a reason can exist while the state is silent or even
 * verified.
 */
#include "Reading/core/SenderCheck.h"

#include <gtest/gtest.h>

#include "Trust/LookalikeWarning.h"

namespace corvane {
namespace {

AuthResult result(const std::string& method, const std::string& word, std::map<std::string, std::string> properties = {}) {
    AuthResult out;
    out.method = method;
    out.result = word;
    out.properties = std::move(properties);
    return out;
}

// An unset verdict means that the check reported nothing, which differs from the word "none". The
// display name decides whether there is a sender at all.
struct AuthCase {
    const char* name;
    std::optional<std::string> dmarc;
    std::optional<std::string> spf;
    std::vector<std::string> dkim;
    std::optional<std::string> compauth;
    std::optional<std::string> notVerified;
    std::optional<std::string> displayName;
    SenderCheck::State state;
    std::optional<std::string> reason;
};

SenderAuthentication make(const AuthCase& c) {
    SenderAuthentication auth;
    if (c.dmarc) auth.dmarc = result("dmarc", *c.dmarc);
    // The envelope sender's domain, mail.example.test, is the one that turns up in the SPF reason
    // and in the "Mailed by" row.
    if (c.spf) auth.spf = result("spf", *c.spf, {{"smtp.mailfrom", "bounce@mail.example.test"}});
    for (const auto& word : c.dkim) auth.dkim.push_back(result("dkim", word, {{"header.d", "example.test"}}));
    if (c.compauth) auth.compauth = result("compauth", *c.compauth);
    auth.notVerifiedReason = c.notVerified;
    return auth;
}

TEST(SenderCheck, StatesAndReasonsFollowTheVerdicts) {
    using S = SenderCheck::State;
    // DMARC passing outweighs a failed SPF, while a DKIM pass beside a failed SPF proves nothing.
    // A failed SPF alone stays silent, unless a not-verified reason makes it unverified or a brand
    // name as the sender makes it failed. The compauth verdict is given as a reason where DMARC
    // says "none" and left out where DMARC itself failed.
    const std::vector<AuthCase> cases = {
        {"dmarc pass beats a failing spf", "pass", "fail", {}, {}, {}, "Ann", S::verified, "The sending server isn't allowed to send for mail.example.test."},
        {"dkim pass, spf none", {}, "none", {"pass"}, {}, {}, "Ann", S::verified, {}},
        {"dkim pass with failing spf is no proof", {}, "fail", {"pass"}, {}, {}, "Ann", S::silent, "The sending server isn't allowed to send for mail.example.test."},
        {"spf fail, ordinary name, no reason", {}, "fail", {}, {}, {}, "Ann", S::silent, "The sending server isn't allowed to send for mail.example.test."},
        {"spf fail, ordinary name, a reason", {}, "fail", {}, {}, "no trusted results", "Ann", S::unverified, "The sending server isn't allowed to send for mail.example.test."},
        {"spf fail from a brand name", {}, "fail", {}, {}, {}, "PayPal Support", S::failed, "The sending server isn't allowed to send for mail.example.test."},
        {"compauth alone", "none", "pass", {}, "fail", {}, "Ann", S::failed, "Your provider couldn't confirm who sent it."},
        {"compauth left out beside dmarc", "fail", {}, {}, "fail", {}, "Ann", S::failed, "Its domain's DMARC policy failed."},
        {"dmarc and spf both fail", "fail", "fail", {}, {}, {}, "Ann", S::failed,
         "Its domain's DMARC policy failed, and the sending server isn't allowed to send for mail.example.test."},
        {"nothing at all", {}, {}, {}, {}, {}, {}, S::silent, {}},
    };
    for (const auto& c : cases) {
        const auto auth = make(c);
        const std::optional<MailAddress> sender = c.displayName ? std::optional(MailAddress(*c.displayName, "a@example.test"))
                                                                : std::nullopt;
        EXPECT_EQ(SenderCheck::state(auth, sender), c.state) << c.name;
        EXPECT_EQ(SenderCheck::reason(auth), c.reason) << c.name;
        // There is a badge exactly when the state isn't silent, so a message with a reason but no
        // firm verdict shows none.
        EXPECT_EQ(SenderCheck::badge(auth, sender).has_value(), c.state != S::silent) << c.name;
    }
}

TEST(SenderCheck, BadgesAndResultTexts) {
    SenderAuthentication unverified;
    unverified.notVerifiedReason = "No results from your provider.";
    const auto badge = SenderCheck::badge(unverified, std::nullopt);
    ASSERT_TRUE(badge);
    EXPECT_EQ(badge->symbol, "questionmark.circle");
    EXPECT_EQ(badge->tooltip, "Not verified: No results from your provider.");

    // A permanent error reads as a plain failure, a temporary one keeps its own text. A word
    // without a text of its own is shown with each word capitalised, as "best guess" becomes "Best
    // Guess".
    const std::vector<std::pair<std::optional<std::string>, std::string>> words = {
        {std::nullopt, "Not checked"}, {"pass", "Pass"}, {"fail", "Fail"}, {"permerror", "Fail"}, {"softfail", "Soft fail"},
        {"neutral", "Neutral"}, {"none", "None"}, {"temperror", "Temporary error"}, {"policy", "Policy"}, {"best guess", "Best Guess"},
    };
    for (const auto& [word, text] : words) EXPECT_EQ(SenderCheck::resultText(word), text) << word.value_or("(none)");
}

TEST(SenderCheck, DetailRowsTakeThePassingSignatureElseTheFirst) {
    // A passing signature wins wherever it stands in the list: {"fail", "pass"} shows Pass.
    // Without one the first result counts, so {"neutral", "fail"} shows Neutral.
    const std::vector<std::pair<std::vector<std::string>, std::string>> lists = {
        {{"fail", "pass"}, "Pass"}, {{"neutral", "fail"}, "Neutral"}, {{}, "Not checked"}};
    for (const auto& [dkim, shown] : lists) {
        AuthCase c{"", {}, "pass", dkim, {}, {}, {}, SenderCheck::State::silent, {}};
        const auto rows = SenderCheck::rows(make(c));
        ASSERT_GE(rows.size(), 4U);
        EXPECT_EQ(rows.front().label, "Mailed by");
        EXPECT_EQ(rows.front().value, "mail.example.test");
        // The signature's result is the row before last, just above DMARC. Counting from the end
        // keeps this right whether or not the optional "Signed by" row is there.
        EXPECT_EQ(rows[rows.size() - 2].value, shown);
        EXPECT_EQ(rows.back().label, "DMARC");
        EXPECT_EQ(rows.back().value, "Not checked");
        // The signing domain is named only for a signature that passed; a failed one gives no such
        // row even though its domain is known.
        const bool signedBy = std::any_of(rows.begin(), rows.end(), [](const auto& row) { return row.label == "Signed by"; });
        EXPECT_EQ(signedBy, shown == "Pass");
    }
}

TEST(SenderCheck, TheBannerListsAtMostThreeLinksAndOnlyFailedChecksGetATitle) {
    PrivacyReport report;
    EXPECT_FALSE(SenderCheck::banner(report, std::nullopt, std::nullopt));
    // Five mismatched links give three lines, starting with the first. Link warnings alone leave
    // the banner without a title.
    for (int i = 0; i < 5; ++i) report.mismatches.push_back({"bank" + std::to_string(i) + ".test", "evil.test"});
    auto banner = SenderCheck::banner(report, std::nullopt, std::nullopt);
    ASSERT_TRUE(banner);
    EXPECT_FALSE(banner->title);
    ASSERT_EQ(banner->lines.size(), 3U);
    EXPECT_EQ(banner->lines[0], "A link that says bank0.test actually goes to evil.test.");
    EXPECT_EQ(banner->caution, "Don't enter passwords or payment details from this message unless you're sure.");

    // The opposite case: a failed check and no suspicious links give a title and a reason, but no
    // lines.
    SenderAuthentication failed;
    failed.dmarc = result("dmarc", "fail");
    banner = SenderCheck::banner(PrivacyReport(), failed, MailAddress("Ann", "ann@example.test"));
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->title, "This message didn't pass sender checks.");
    EXPECT_EQ(banner->reason, "Its domain's DMARC policy failed.");
    EXPECT_TRUE(banner->lines.empty());
}

}  // namespace
}  // namespace corvane
