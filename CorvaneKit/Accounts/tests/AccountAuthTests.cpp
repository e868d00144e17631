/*
 * Checks the sign-in method's stored text, its JSON form, and its equality and hash. The thread
 * through the tests is the fallback: whatever isn't recognised reads as a password account.
 */
#include <gtest/gtest.h>

#include <string>

#include "Accounts/AccountAuth.h"

using namespace corvane;

TEST(AccountAuth, StorageValueReadsOnlyKnownProviders) {
    struct Case {
        std::string text;
        AccountAuth expected;
    };
    // The failing texts miss the first one narrowly: another provider, other letter case before or
    // after the colon, no provider, a trailing space. Matching is therefore exact, with no
    // trimming or case folding.
    const Case cases[] = {
        {"oauth:microsoft", AccountAuth::oauth(OAuthProvider::microsoft)},
        {"password", AccountAuth::password()},
        {"oauth:google", AccountAuth::password()},
        {"OAUTH:microsoft", AccountAuth::password()},
        {"oauth:Microsoft", AccountAuth::password()},
        {"oauth:", AccountAuth::password()},
        {"oauth:microsoft ", AccountAuth::password()},
        {"", AccountAuth::password()},
    };
    for (const Case& c : cases) EXPECT_EQ(AccountAuth::fromStorageValue(c.text), c.expected) << c.text;

    // The way back: these are the same two texts that the table above reads, so both kinds of
    // account survive being stored and loaded.
    EXPECT_EQ(AccountAuth::oauth(OAuthProvider::microsoft).storageValue(), "oauth:microsoft");
    EXPECT_EQ(AccountAuth::password().storageValue(), "password");
    EXPECT_EQ(OAuthProvider(OAuthProvider::microsoft).displayName(), "Microsoft");
}

TEST(AccountAuth, JsonIsOneStringAndReadingNeverFails) {
    EXPECT_EQ(encodeJson(AccountAuth::oauth(OAuthProvider::microsoft)).value(), "\"oauth:microsoft\"");
    EXPECT_EQ(encodeJson(AccountAuth::password()).value(), "\"password\"");

    EXPECT_EQ(decodeJson<AccountAuth>("\"oauth:microsoft\"").value(), AccountAuth::oauth(OAuthProvider::microsoft));
    // Anything unreadable is a password account, never a failed record.
    for (const char* json : {"42", "true", "{}", "[\"oauth:microsoft\"]", "\"oauth:other\""})
        EXPECT_EQ(decodeJson<AccountAuth>(json).value(), AccountAuth::password()) << json;

    // Inside a record, null is no value at all.
    EXPECT_EQ(decodeJson<std::optional<AccountAuth>>("null").value(), std::nullopt);
}

TEST(AccountAuth, EqualityAndHashFollowTheCase) {
    const AccountAuth oauth = AccountAuth::oauth(OAuthProvider::microsoft);
    EXPECT_NE(oauth, AccountAuth::password());
    // A default-constructed value agrees with the fallback for unknown text.
    EXPECT_TRUE(AccountAuth().isPassword());
    EXPECT_EQ(oauth.oauthProvider(), OAuthProvider::microsoft);
    EXPECT_EQ(AccountAuth::password().oauthProvider(), std::nullopt);
    // One value comes from the factory and the other from stored text; being equal, they must hash
    // alike.
    EXPECT_EQ(std::hash<AccountAuth>{}(oauth), std::hash<AccountAuth>{}(AccountAuth::fromStorageValue("oauth:microsoft")));
}
