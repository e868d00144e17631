/*
 * Checks that a token set survives being written as text and read back, that other texts are
 * refused, and that a stored text is sorted into password or sign-in tokens by its content and a
 * stated kind. The token set tests and the stored secret test build on one shared constant. Its
 * text form is therefore both the subject of the first test and the input of later ones, so a
 * change to that form shows up in several tests at once.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "Protocols/MailCredential.h"
#include "SignIn/OAuthTokenSet.h"
#include "SignIn/StoredSecret.h"

using namespace corvane;
using namespace std::chrono_literals;

namespace {

// The sum may be finer than Date can hold, so it is floored to Date's own tick, which rounds
// toward the past.
Date at(std::chrono::nanoseconds sinceEpoch) { return std::chrono::floor<Date::duration>(Date() + sinceEpoch); }

// The quote in the access token must be escaped in the text form while the slash stays as it is.
// The expiry ends in .25 s, which binary floating point holds exactly, so the round trip can be
// compared for equality.
const OAuthTokenSet kSet{OAuthProvider::microsoft, "acc\"ess/1", "refresh-1",
                         at(1'750'000'000'250'000'000ns)};

}  // namespace

TEST(OAuthTokenSet, StoredTextForm) {
    EXPECT_EQ(
        kSet.serialized(),
        R"({"accessToken":"acc\"ess/1","expiresAt":1750000000.25,"kind":"corvane-oauth-v1","provider":"microsoft","refreshToken":"refresh-1"})");
    const auto back = OAuthTokenSet::fromSerialized(kSet.serialized());
    // Stops the test here on an empty result, because the next line dereferences it.
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, kSet);

    // Fractions of a second survive up to floating-point rounding.
    OAuthTokenSet fine = kSet;
    // Near 1.75e9 neighbouring doubles lie about 0.24 µs apart, so .123456 s comes back slightly
    // off and is held to a 1 µs tolerance instead of equality.
    fine.expiresAt = at(1'750'000'000'123'456'000ns);
    const auto fineBack = OAuthTokenSet::fromSerialized(fine.serialized());
    ASSERT_TRUE(fineBack);
    EXPECT_LT(std::chrono::abs(fineBack->expiresAt - fine.expiresAt), 1us);

    // Extra keys are ignored; a whole-number expiry reads as well.
    const auto extra = OAuthTokenSet::fromSerialized(
        R"({"kind":"corvane-oauth-v1","provider":"microsoft","accessToken":"a","refreshToken":"r","expiresAt":10,"x":1})");
    ASSERT_TRUE(extra);
    EXPECT_EQ(extra->expiresAt, at(10s));
}

TEST(OAuthTokenSet, TextsThatAreNotTokenSets) {
    const std::string valid = kSet.serialized();
    // The first entry differs from a valid text by one leading space, which JSON itself would
    // allow. The later objects each break one thing: kind missing, another kind, another provider,
    // a wrongly typed field or a missing access token.
    const std::string notSets[] = {
        " " + valid,
        "hunter2",
        "",
        "{not json",
        "[]",
        R"({"accessToken":"a","expiresAt":1,"provider":"microsoft","refreshToken":"r"})",
        R"({"accessToken":"a","expiresAt":1,"kind":"corvane-oauth-v2","provider":"microsoft","refreshToken":"r"})",
        R"({"accessToken":"a","expiresAt":1,"kind":"corvane-oauth-v1","provider":"google","refreshToken":"r"})",
        R"({"accessToken":"a","expiresAt":"1","kind":"corvane-oauth-v1","provider":"microsoft","refreshToken":"r"})",
        R"({"accessToken":1,"expiresAt":1,"kind":"corvane-oauth-v1","provider":"microsoft","refreshToken":"r"})",
        R"({"expiresAt":1,"kind":"corvane-oauth-v1","provider":"microsoft","refreshToken":"r"})",
    };
    for (const std::string& text : notSets) EXPECT_FALSE(OAuthTokenSet::fromSerialized(text)) << text;
}

TEST(OAuthTokenSet, ExpiryTest) {
    const Date now = at(1'000'000s);
    OAuthTokenSet set = kSet;
    // The default margin is 300 s and includes its edge: 301 s left is not expiring, 300 s left
    // is. With a margin of 299 s the same 300 s no longer count.
    set.expiresAt = now + 301s;
    EXPECT_FALSE(set.isExpiring(now));
    set.expiresAt = now + 300s;
    EXPECT_TRUE(set.isExpiring(now));
    EXPECT_FALSE(set.isExpiring(now, 299s));
    set.expiresAt = now - 1s;
    EXPECT_TRUE(set.isExpiring(now, 0s));
}

TEST(StoredSecret, KindsAndContent) {
    const std::string setText = kSet.serialized();
    EXPECT_EQ(StoredSecret::fromStoredValue("hunter2"), StoredSecret::password("hunter2"));
    EXPECT_EQ(StoredSecret::fromStoredValue(setText), StoredSecret::oauth(kSet));
    // A stated password kind wins over the content; a stated oauth kind does not.
    EXPECT_EQ(StoredSecret::fromStoredValue(setText, StoredSecret::Kind::password),
              StoredSecret::password(setText));
    EXPECT_EQ(StoredSecret::fromStoredValue("hunter2", StoredSecret::Kind::oauth),
              StoredSecret::password("hunter2"));
    EXPECT_EQ(StoredSecret::fromStoredValue(setText, StoredSecret::Kind::oauth), StoredSecret::oauth(kSet));

    EXPECT_EQ(StoredSecret::kindOfStoredValue(setText), StoredSecret::Kind::oauth);
    // Being a JSON object with a kind key is not enough to count as a token set.
    EXPECT_EQ(StoredSecret::kindOfStoredValue("{\"kind\":\"x\"}"), StoredSecret::Kind::password);
    EXPECT_EQ(StoredSecret::oauth(kSet).kind(), StoredSecret::Kind::oauth);
    EXPECT_EQ(StoredSecret::password("p").storedValue(), "p");
    EXPECT_EQ(StoredSecret::fromStoredValue(StoredSecret::oauth(kSet).storedValue()),
              StoredSecret::oauth(kSet));

    // The raw value of the token kind carries a version suffix, and the bare word is refused.
    EXPECT_EQ(StoredSecret::Kind::fromRawValue("oauth-v1"), StoredSecret::Kind::oauth);
    EXPECT_EQ(StoredSecret::Kind::fromRawValue("password"), StoredSecret::Kind::password);
    EXPECT_FALSE(StoredSecret::Kind::fromRawValue("oauth"));
    EXPECT_EQ(StoredSecret::Kind(StoredSecret::Kind::oauth).rawValue(), "oauth-v1");
}

TEST(MailCredential, Cases) {
    EXPECT_TRUE(MailCredential::oauth2("t").isOAuth2());
    EXPECT_FALSE(MailCredential::password("t").isOAuth2());
    // The same text under the two kinds must not compare equal.
    EXPECT_NE(MailCredential::oauth2("t"), MailCredential::password("t"));
    EXPECT_EQ(MailCredential::oauth2("t"), MailCredential::oauth2("t"));
}
