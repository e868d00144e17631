/*
 * Checks two decisions: whether a sender's remote images may load unasked, and whether
 * authentication results verify that sender. The results are put together by hand, so no header
 * parsing is involved. The first test starts from a combination that is allowed and takes away one
 * condition at a time; the second runs a table of result combinations through senderIsVerified
 * alone, without the allowed set.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "Reader/RemoteImagePolicy.h"
#include "Trust/SenderAuthentication.h"

namespace corvane {
namespace {

// Takes the method, its verdict and the properties that tell which domain the verdict is about.
// The third field stays empty in these tests.
AuthResult result(std::string method, std::string word, std::map<std::string, std::string> properties = {}) {
    return AuthResult{std::move(method), std::move(word), std::nullopt, std::move(properties)};
}

// A starting point with a server named but no verdicts yet; each test fills in the results it
// needs.
SenderAuthentication believed() {
    SenderAuthentication authentication;
    authentication.authservID = "mx.example.net";
    authentication.verifiedBy = "mx.example.net";
    return authentication;
}

// Stored in lower case. The first check below writes the same address with capitals, so the
// comparison must ignore case.
const std::set<std::string> kAllowed{"news@shop.example.co.uk", "ann@example.org"};

TEST(RemoteImagePolicy, LoadsOnlyForAnAllowedSenderWithBelievedAlignedResults) {
    SenderAuthentication aligned = believed();
    aligned.dmarc = result("dmarc", "pass", {{"header.from", "shop.example.co.uk"}});

    EXPECT_TRUE(RemoteImagePolicy::allowsAutomaticLoading("Shop", "News@Shop.Example.co.uk", kAllowed, aligned));
    // Not in the allowed set, however well authenticated.
    EXPECT_FALSE(RemoteImagePolicy::allowsAutomaticLoading("Shop", "other@shop.example.co.uk", kAllowed, aligned));
    // Allowed, but not evaluated yet.
    EXPECT_FALSE(RemoteImagePolicy::allowsAutomaticLoading("Shop", "news@shop.example.co.uk", kAllowed, std::nullopt));
    // Without an address there is nothing to look up in the allowed set.
    EXPECT_FALSE(RemoteImagePolicy::allowsAutomaticLoading("Shop", std::nullopt, kAllowed, aligned));

    // Allowed, but no Authentication-Results field from a trusted server was believed.
    SenderAuthentication unbelieved = aligned;
    // Only the server's id is taken away and a reason added. The passing DMARC result stays in
    // place, so it must not be enough by itself.
    unbelieved.authservID.reset();
    unbelieved.notVerifiedReason = "No trusted results";
    EXPECT_FALSE(RemoteImagePolicy::allowsAutomaticLoading("Shop", "news@shop.example.co.uk", kAllowed, unbelieved));
}

// One row of the table. An empty optional, or an empty dkim list, stands for a method with no
// result; `name` is printed when the row fails.
struct VerifiedCase {
    const char* name;
    std::optional<std::string> displayName;
    std::string address;
    std::optional<AuthResult> dmarc;
    std::vector<AuthResult> dkim;
    std::optional<AuthResult> spf;
    std::optional<AuthResult> compauth;
    bool verified;
};

TEST(RemoteImagePolicy, SenderVerification) {
    const AuthResult dkimOwn = result("dkim", "pass", {{"header.d", "mail.example.org"}});
    const AuthResult dkimService = result("dkim", "pass", {{"header.d", "mailservice.example"}});
    const AuthResult dkimByIdentity = result("dkim", "pass", {{"header.i", "@bounce.example.org"}});
    const AuthResult dkimFailedOwn = result("dkim", "fail", {{"header.d", "example.org"}});
    // Rows come in pairs that differ in one result. A DMARC pass for another domain proves
    // nothing, yet doesn't stop an own DKIM pass from verifying; a DMARC or compauth fail
    // overrides that same DKIM pass. An SPF fail refuses only when the display name is a brand:
    // "Ann Lee" with the same results is verified. An address without a domain part is refused
    // even with passing results.
    const VerifiedCase cases[] = {
        {"dmarc aligned", std::nullopt, "ann@example.org", result("dmarc", "pass", {{"header.from", "example.org"}}), {}, {}, {}, true},
        {"dmarc with no properties", std::nullopt, "ann@example.org", result("dmarc", "pass"), {}, {}, {}, true},
        {"dmarc with an empty header.from", std::nullopt, "ann@example.org", result("dmarc", "pass", {{"header.from", ""}}), {}, {}, {}, true},
        {"dmarc header.from as an address", std::nullopt, "ann@example.org", result("dmarc", "pass", {{"header.from", "x@news.example.org"}}), {}, {}, {}, true},
        {"dmarc of another domain, no dkim", std::nullopt, "ann@example.org", result("dmarc", "pass", {{"header.from", "other.example"}}), {}, {}, {}, false},
        {"dmarc of another domain, own dkim", std::nullopt, "ann@example.org", result("dmarc", "pass", {{"header.from", "other.example"}}), {dkimOwn}, {}, {}, true},
        {"dkim of a subdomain", std::nullopt, "ann@example.org", std::nullopt, {dkimService, dkimOwn}, {}, {}, true},
        {"dkim identity of a subdomain", std::nullopt, "ann@example.org", std::nullopt, {dkimByIdentity}, {}, {}, true},
        {"dkim of a mailing service only", std::nullopt, "ann@example.org", std::nullopt, {dkimService}, {}, {}, false},
        {"own dkim that failed", std::nullopt, "ann@example.org", std::nullopt, {dkimFailedOwn}, {}, {}, false},
        {"dmarc failed", std::nullopt, "ann@example.org", result("dmarc", "fail"), {dkimOwn}, {}, {}, false},
        {"compauth failed", std::nullopt, "ann@example.org", std::nullopt, {dkimOwn}, {}, result("compauth", "fail"), false},
        {"compauth softpass", std::nullopt, "ann@example.org", std::nullopt, {dkimOwn}, {}, result("compauth", "softpass"), true},
        {"spf failed behind a brand name", std::string("PayPal Support"), "ann@example.org", std::nullopt, {dkimOwn}, result("spf", "fail"), {}, false},
        {"spf failed behind a plain name", std::string("Ann Lee"), "ann@example.org", std::nullopt, {dkimOwn}, result("spf", "fail"), {}, true},
        {"no at sign", std::nullopt, "example.org", result("dmarc", "pass"), {dkimOwn}, {}, {}, false},
        {"nothing after the at sign", std::nullopt, "ann@", result("dmarc", "pass"), {dkimOwn}, {}, {}, false},
        {"nothing believed passes", std::nullopt, "ann@example.org", std::nullopt, {}, {}, {}, false},
    };
    for (const auto& c : cases) {
        // Made anew for each row, so no verdict carries over from the row before.
        SenderAuthentication authentication = believed();
        authentication.dmarc = c.dmarc;
        authentication.dkim = c.dkim;
        authentication.spf = c.spf;
        authentication.compauth = c.compauth;
        EXPECT_EQ(RemoteImagePolicy::senderIsVerified(c.displayName, c.address, authentication), c.verified) << c.name;
    }
}

}  // namespace
}  // namespace corvane
