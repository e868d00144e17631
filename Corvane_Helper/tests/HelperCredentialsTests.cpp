// Credentials from the keyring: password items, token sets refreshed and written back, and the
// texts for what the user must do in the app.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>

#include "HelperTestSupport.h"
#include "Platform/CurlHTTPClient.h"
#include "SignIn/KeychainBackend.h"
#include "https/TokenEndpointServer.h"

using namespace corvane;
using namespace corvane::helpertest;
using namespace std::chrono_literals;

namespace {

using CredentialResult = std::expected<MailCredential, CredentialError>;

MailAccount accountWith(std::optional<AccountAuth> auth) {
    MailAccount account = localAccount(9);
    account.auth = std::move(auth);
    return account;
}

OAuthConfiguration localMicrosoft(const std::string& scenario) {
    OAuthConfiguration configuration = OAuthConfiguration::microsoft("0f3c2a1e-8b7d-4c6a-9e5f-1a2b3c4d5e6f");
    configuration.tokenEndpoint = corvane::testing::TokenEndpointServer::shared().url("/token/" + scenario);
    return configuration;
}

OAuthTokenManager::Send localSend() {
    CurlHTTPClient::Options options;
    options.caFile = corvane::testing::TokenEndpointServer::shared().caFile();
    return OAuthTokenManager::sendOver(std::make_shared<CurlHTTPClient>(options));
}

int tokenPosts(HelperHarness& h, const std::string& scenario) {
    CurlHTTPClient::Options options;
    options.caFile = corvane::testing::TokenEndpointServer::shared().caFile();
    auto client = std::make_shared<CurlHTTPClient>(options);
    HTTPRequest request;
    request.method = "GET";
    request.url = corvane::testing::TokenEndpointServer::shared().url("/stats");
    const auto response = h.value(client->send(request));
    if (!response) return -1;
    return nlohmann::json::parse(response->body)["posts"].value(scenario, 0);
}

}  // namespace

TEST(HelperCredentials, WhatEachKeyringItemGives) {
    const OAuthTokenSet tokens{OAuthProvider::microsoft, "access", "refresh",
                               VirtualClock::defaultStart() + 1h};
    struct Case {
        const char* name;
        std::optional<AccountAuth> auth;
        std::optional<std::string> secret;
        bool failingRead;
        bool microsoft;
        std::string text;  // empty: a provider
    };
    const std::string password = "Password needed for alice@example.test. Open Corvane to enter it.";
    const std::string signIn = "Sign-in needed for alice@example.test. Open Corvane to send.";
    const std::vector<Case> cases = {
        {"password item", AccountAuth::password(), "pw", false, true, ""},
        {"older account without auth", std::nullopt, "pw", false, true, ""},
        {"password account, no item", AccountAuth::password(), std::nullopt, false, true, password},
        {"password account, failed read", AccountAuth::password(), "pw", true, true, password},
        {"OAuth account, no item", AccountAuth::oauth(OAuthProvider::microsoft), std::nullopt, false, true,
         signIn},
        {"OAuth account, failed read", AccountAuth::oauth(OAuthProvider::microsoft), tokens.serialized(),
         true, true, signIn},
        {"OAuth account holding a password", AccountAuth::oauth(OAuthProvider::microsoft), "pw", false, true,
         signIn},
        {"OAuth account, no client id in this build", AccountAuth::oauth(OAuthProvider::microsoft),
         tokens.serialized(), false, false,
         "Open Corvane to send: Microsoft sign-in isn't set up in this build of Corvane."},
        {"OAuth token set", AccountAuth::oauth(OAuthProvider::microsoft), tokens.serialized(), false, true,
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HelperHarness h;
        if (c.microsoft) h.microsoft = localMicrosoft("ok");
        const auto account = accountWith(c.auth);
        if (c.secret) h.setSecret(account, *c.secret);
        if (c.failingRead) {
            h.keyring->setFindStatus(KeychainStatus::interactionNotAllowed);
            h.keyring->setCopyFailure(KeychainStatus::interactionNotAllowed);
        }
        auto result = h.value(h.engine().credentials(account));
        if (!c.text.empty()) {
            ASSERT_TRUE(std::holds_alternative<std::string>(result));
            EXPECT_EQ(std::get<std::string>(result), c.text);
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<CredentialProvider>(result));
        const CredentialResult credential = h.value(std::get<CredentialProvider>(result)(std::nullopt));
        ASSERT_TRUE(credential);
        if (account.usesOAuth()) {
            EXPECT_EQ(*credential, MailCredential::oauth2("access"));
        } else {
            EXPECT_EQ(*credential, MailCredential::password("pw"));
        }
    }
}

TEST(HelperCredentials, ARefreshedTokenSetGoesBackToTheKeyring) {
    HelperHarness h;
    h.microsoft = localMicrosoft("ok");
    h.sendTokenRequest = localSend();
    const auto account = accountWith(AccountAuth::oauth(OAuthProvider::microsoft));
    h.setSecret(
        account,
        OAuthTokenSet{OAuthProvider::microsoft, "old", "old-refresh", h.clock->now() + 60s}.serialized());

    auto result = h.value(h.engine().credentials(account));
    const CredentialResult credential = h.value(std::get<CredentialProvider>(result)(std::nullopt));
    ASSERT_TRUE(credential);
    const auto* token = credential->as<MailCredential::OAuth2>();
    ASSERT_NE(token, nullptr);
    EXPECT_NE(token->accessToken, "old");
    const auto stored = OAuthTokenSet::fromSerialized(h.secret(account).value_or(""));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->accessToken, token->accessToken);
    EXPECT_NE(stored->refreshToken, "old-refresh");
}

TEST(HelperCredentials, AFailedKeyringWriteLeavesTheSessionWithTheNewTokens) {
    HelperHarness h;
    h.microsoft = localMicrosoft("ok-no-refresh");
    h.sendTokenRequest = localSend();
    const auto account = accountWith(AccountAuth::oauth(OAuthProvider::microsoft));
    const std::string old =
        OAuthTokenSet{OAuthProvider::microsoft, "old", "old-refresh", h.clock->now() + 60s}.serialized();
    h.setSecret(account, old);
    h.keyring->setWriteFailure(true, KeychainStatus::interactionNotAllowed);
    h.keyring->setWriteFailure(false, KeychainStatus::interactionNotAllowed);
    const int postsBefore = tokenPosts(h, "ok-no-refresh");

    auto first = h.value(h.engine().credentials(account));
    const auto& provider = std::get<CredentialProvider>(first);
    const CredentialResult fresh = h.value(provider(std::nullopt));
    ASSERT_TRUE(fresh);
    EXPECT_EQ(h.secret(account), old);
    // A later login of the same session takes the new set from its box: no second refresh.
    EXPECT_EQ(h.value(provider(std::nullopt)), fresh);
    EXPECT_EQ(tokenPosts(h, "ok-no-refresh"), postsBefore + 1);

    // Another call reads the keyring again and gets its own box, with the old set.
    auto second = h.value(h.engine().credentials(account));
    const CredentialResult again = h.value(std::get<CredentialProvider>(second)(std::nullopt));
    ASSERT_TRUE(again);
    EXPECT_NE(*again, *fresh);
    EXPECT_EQ(tokenPosts(h, "ok-no-refresh"), postsBefore + 2);
}
