/*
 * Checks which Authentication-Results fields are believed for a message, given the host name of
 * the mail server it came from. The host selects a provider, which settles the ids that count and
 * how many fields are read from the top down, and reading ends at the first field that doesn't
 * fit. What is believed is merged into one answer with a DKIM list and single SPF, DMARC and
 * compauth results. If nothing is believed, the answer is empty and carries a reason text instead.
 * The last tests cover the provider lookup, evaluation straight from a parsed message and the JSON
 * form of the trust setting.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MIME/ParsedMessage.h"
#include "Trust/AuthenticationResults.h"

using namespace corvane;
using AuthenticationResults::Trust;

namespace {

const std::string kGoogleTop =
    "mx.google.com; dkim=pass header.d=shop.example header.s=s1; spf=pass smtp.mailfrom=bounce@shop.example; "
    "dmarc=pass header.from=shop.example";
// Claims passes for bank.example under an id that belongs to none of the providers used here, so a
// wrongly believed field shows up in the results.
const std::string kForged =
    "mx.attacker.example; dkim=pass header.d=bank.example; spf=pass smtp.mailfrom=bank.example; dmarc=pass";

// Position counts as much as the id: a receiving server adds its field above those already there,
// so lower ones may have arrived with the message.
TEST(AuthenticationResultsTest, BelievesOnlyTheProvidersTopFields) {
    const std::vector<std::string> google = {kGoogleTop, kForged};
    const auto auth = AuthenticationResults::evaluate(google, "imap.gmail.com");
    EXPECT_EQ(auth.authservID, "mx.google.com");
    EXPECT_EQ(auth.verifiedBy, "Google");
    EXPECT_EQ(auth.notVerifiedReason, std::nullopt);
    // One entry proves that the second field was not merged, since it has a DKIM pass too. ASSERT
    // also stops the test before an empty list is indexed.
    ASSERT_EQ(auth.dkim.size(), 1u);
    EXPECT_EQ(auth.dkim[0].property("header.d"), "shop.example");
    EXPECT_EQ(auth.spf->property("smtp.mailfrom"), "bounce@shop.example");
    EXPECT_EQ(auth.dmarc->result, "pass");

    const std::string didntReport = "Not verified: Google didn't report a sender check for this message.";
    // Forged on top, nothing, a blank field: nothing believed, and nothing below a forgery is read.
    for (const std::vector<std::string>& headers :
         {std::vector<std::string>{kForged, kGoogleTop}, std::vector<std::string>{},
          std::vector<std::string>{" ", kGoogleTop},
          std::vector<std::string>{"MX.GOOGLE.COM.evil.example; dmarc=pass"}}) {
        // The blank field ends the reading rather than being skipped, although a Google field
        // follows it. The last id begins with "mx.google.com" but continues, so comparing only the
        // beginning would accept it.
        const auto none = AuthenticationResults::evaluate(headers, "imap.gmail.com");
        EXPECT_TRUE(none.isEmpty());
        EXPECT_EQ(none.authservID, std::nullopt);
        EXPECT_EQ(none.notVerifiedReason, didntReport);
    }

    // A server outside the table is never verified, valid-looking fields or not.
    const auto unknown = AuthenticationResults::evaluate(google, "mail.selfhosted.example");
    // These are the same fields that were verified above; only the host differs.
    EXPECT_TRUE(unknown.isEmpty());
    EXPECT_EQ(unknown.notVerifiedReason, "Not verified: this mail server isn't known to check senders.");

    // ... unless the caller trusts that authserv-id, and then only the top field counts.
    const std::vector<std::string> own = {"MX.Selfhosted.example; spf=pass smtp.mailfrom=a.example",
                                          "mx.selfhosted.example; dmarc=pass"};
    // Ids are compared without regard to letter case, and the empty entry doesn't disturb the
    // match.
    const auto trusted = AuthenticationResults::evaluate(
        own, "mail.selfhosted.example", Trust::alsoAuthservIDs({"mx.SELFHOSTED.example", ""}));
    // With no provider name to show, the lowercased id is used.
    EXPECT_EQ(trusted.verifiedBy, "mx.selfhosted.example");
    EXPECT_TRUE(trusted.spf);
    EXPECT_FALSE(trusted.dmarc);
}

// The iCloud samples spread the checks over several fields with different ids, so reading one
// field would lose most of them. The Microsoft sample puts everything in one field that names no
// server.
TEST(AuthenticationResultsTest, ReadsUpToFourICloudFieldsAndOneMicrosoftField) {
    const std::vector<std::string> icloud = {
        "dmarc.icloud.com; dmarc=pass header.from=shop.example",
        "dkim-verifier.icloud.com; dkim=pass header.d=shop.example; dkim=fail header.d=SHOP.example; "
        "dkim=pass header.d=esp.example",
        "spf.icloud.com; spf=pass smtp.mailfrom=shop.example",
        "dkim-verifier.icloud.com; dkim=fail header.d=other.example",
        "mx.icloud.com; compauth=fail",
    };
    const auto auth = AuthenticationResults::evaluate(icloud, "imap.mail.me.com");
    EXPECT_EQ(auth.verifiedBy, "iCloud");
    // The id comes from the first field read, even though the DKIM and SPF results come from later
    // ones.
    EXPECT_EQ(auth.authservID, "dmarc.icloud.com");
    // The second field offers three signatures, and two remain because shop.example and
    // SHOP.example count as one signer. Once a field has supplied DKIM results, those of a later
    // field are not added.
    ASSERT_EQ(auth.dkim.size(), 2u)
        << "same signer in other letter case dropped; the fourth field's DKIM ignored";
    EXPECT_EQ(auth.dkim[0].result, "pass");
    EXPECT_EQ(auth.dkim[1].property("header.d"), "esp.example");
    EXPECT_TRUE(auth.spf) << "taken from the third field";
    EXPECT_FALSE(auth.compauth) << "the fifth field is not read";

    // The forged field sits between two iCloud ones, so the SPF result below it must stay unread.
    const std::vector<std::string> foreignSecond = {icloud[0], kForged, icloud[2]};
    const auto cut = AuthenticationResults::evaluate(foreignSecond, "imap.mail.me.com");
    EXPECT_TRUE(cut.dmarc);
    EXPECT_FALSE(cut.spf);

    const std::string microsoft =
        "spf=pass (sender IP is 192.0.2.10) smtp.mailfrom=shop.example; dkim=pass header.d=shop.example;"
        "dmarc=pass action=none header.from=shop.example;compauth=pass reason=100";
    const std::vector<std::string> top = {microsoft, "outlook.com; dmarc=fail"};
    const auto ms = AuthenticationResults::evaluate(top, "outlook.office365.com");
    // The field has no id of its own, so the provider's name takes its place.
    EXPECT_EQ(ms.authservID, "Microsoft");
    EXPECT_EQ(ms.verifiedBy, "Microsoft");
    // The second field says "fail", so "pass" shows that only the top one was read.
    EXPECT_EQ(ms.dmarc->result, "pass");
    EXPECT_EQ(ms.compauth->reason, "100");

    // Without authserv-id below the top it stops the reading unused (a forger can write that form).
    const std::vector<std::string> below = {"mx.icloud.com; dmarc=pass", "spf=pass smtp.mailfrom=x.example"};
    const auto stopped = AuthenticationResults::evaluate(below, "imap.mail.me.com");
    // Stopping early keeps what the fields above have already given.
    EXPECT_TRUE(stopped.dmarc);
    EXPECT_FALSE(stopped.spf);
    // ... and that form is not believed for other providers at all.
    const std::vector<std::string> onGoogle = {microsoft};
    EXPECT_TRUE(AuthenticationResults::evaluate(onGoogle, "imap.gmail.com").notVerifiedReason);
}

// The lookup ignores letter case and matches the end of the host name, which is why
// "gmail.com.evil.example" finds nothing.
TEST(AuthenticationResultsTest, ProviderLookupAndTheMessageForm) {
    EXPECT_EQ(AuthenticationResults::provider("IMAP.GMAIL.COM")->name, "Google");
    EXPECT_EQ(AuthenticationResults::provider("imap.fastmail.com")->name, "Fastmail");
    EXPECT_EQ(AuthenticationResults::provider("imap.mail.yahoo.com")->name, "Yahoo");
    EXPECT_EQ(AuthenticationResults::provider("imap.zoho.eu")->name, "Zoho");
    EXPECT_EQ(AuthenticationResults::provider("gmail.com.evil.example"), std::nullopt);
    EXPECT_EQ(AuthenticationResults::provider(""), std::nullopt);
    // Adding or removing a provider means changing this count.
    EXPECT_EQ(AuthenticationResults::providers().size(), 6u);

    // Two fields of the same name, the first one folded, show that the message form keeps their
    // order from the top and joins folded lines.
    const ParsedMessage message(
        "Authentication-Results: mx.google.com;\r\n dkim=pass header.i=@shop.example\r\n"
        "Authentication-Results: mx.google.com; spf=pass\r\nFrom: a@shop.example\r\n\r\nbody\r\n");
    const auto auth = AuthenticationResults::evaluate(message, "imap.gmail.com");
    EXPECT_EQ(auth.dkim.size(), 1u);
    EXPECT_FALSE(auth.spf) << "Google: only the top field";
}

// The setting is written as an object whose single key names the choice.
TEST(AuthenticationResultsTest, TrustCoding) {
    for (const Trust& trust :
         {Trust::providerOnly(), Trust::alsoAuthservIDs({"mx.b.example", "mx.a.example"})}) {
        const auto json = encodeJson(trust);
        ASSERT_TRUE(json);
        EXPECT_EQ(decodeJson<Trust>(*json), trust) << *json;
    }
    // The exact text is compared because a round trip alone would still pass if writing and
    // reading changed together.
    EXPECT_EQ(*encodeJson(Trust::providerOnly()), R"({"providerOnly":{}})");
    EXPECT_EQ(*encodeJson(Trust::alsoAuthservIDs({"mx.a.example"})),
              R"({"alsoAuthservIDs":{"_0":["mx.a.example"]}})");
    // No known key and two known keys are refused with the same message.
    for (const char* json : {R"({})", R"({"providerOnly":{},"alsoAuthservIDs":{"_0":[]}})"}) {
        const auto read = decodeJson<Trust>(json);
        // The error may only be read once decoding is known to have failed, hence ASSERT.
        ASSERT_FALSE(read) << json;
        EXPECT_EQ(read.error().reason, "Invalid number of keys found, expected one.") << json;
    }
    // An unknown key isn't counted, so one known key remains and decoding succeeds.
    EXPECT_EQ(decodeJson<Trust>(R"({"providerOnly":{},"note":1})"), Trust::providerOnly());
}

}  // namespace
