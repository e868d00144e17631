/*
 * Checks that the function built by AccountCredentials::provider turns an account's preset and
 * auth setting into the right credential: a password read through the secret source, or an access
 * token handed out by an OAuthTokenManager. Each call passes either nothing or the credential that
 * was refused, and the returned coroutine is run to its end on a local io_context. The read and
 * send counters show which of the two sources was used.
 */
#include <gtest/gtest.h>

#include <asio/io_context.hpp>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "SignIn/AccountCredentials.h"
#include "Support/tests/RunToEnd.h"

using namespace corvane;
using namespace std::chrono_literals;

namespace {

using Result = std::expected<MailCredential, CredentialError>;

MailAccount account(std::optional<std::string> presetID, std::optional<AccountAuth> auth) {
    MailAccount a;
    a.email = "jane@example.com";
    a.username = "jane@example.com";
    a.presetID = std::move(presetID);
    a.auth = auth;
    return a;
}

// The object must outlive each provider made from it, because source() captures `this`.
struct Secrets {
    std::optional<std::string> value;
    int reads = 0;

    // An awaitable starts only when it is awaited, so `reads` counts reads that really ran, not
    // calls of the source.
    static asio::awaitable<std::optional<std::string>> read(Secrets* self) {
        ++self->reads;
        co_return self->value;
    }
    AccountCredentials::PasswordSource source() {
        return [this] { return read(this); };
    }
};

Result failure(std::string text) {
    return std::unexpected(CredentialError(MailError::authenticationFailed(std::move(text))));
}

}  // namespace

TEST(AccountCredentials, PasswordAccounts) {
    asio::io_context context;
    Secrets secrets{"  abcd efgh ijkl mnop \n"};
    // No auth setting still means a password account, and such an account works without a token
    // manager (nullptr).
    const auto gmail =
        AccountCredentials::provider(account("gmail", std::nullopt), secrets.source(), nullptr);
    EXPECT_EQ(corvane::testing::run(context, gmail(std::nullopt)),
              MailCredential::password("abcdefghijklmnop"));
    // A refused credential changes nothing for a password account; the secret is read each time.
    EXPECT_EQ(corvane::testing::run(context, gmail(MailCredential::password("x"))),
              MailCredential::password("abcdefghijklmnop"));
    EXPECT_EQ(secrets.reads, 2);

    // Only the outer blanks go for this preset; the three inner spaces stay, unlike in the Gmail
    // case above.
    const auto other =
        AccountCredentials::provider(account("fastmail", AccountAuth::password()), secrets.source(), nullptr);
    EXPECT_EQ(corvane::testing::run(context, other(std::nullopt)),
              MailCredential::password("abcd efgh ijkl mnop"));

    // An empty secret is still passed on as a password. Only a missing one is a failure that asks
    // the user to enter it again.
    secrets.value = "";
    EXPECT_EQ(corvane::testing::run(context, other(std::nullopt)), MailCredential::password(""));
    secrets.value.reset();
    EXPECT_EQ(corvane::testing::run(context, other(std::nullopt)),
              failure("Password needed. Enter it again in Settings \u25B8 Accounts."));

    // A token set stored for a password account is never sent as a password.
    secrets.value = OAuthTokenSet{OAuthProvider::microsoft, "a", "r", Date(1000s)}.serialized();
    EXPECT_EQ(
        corvane::testing::run(context, other(MailCredential::oauth2("a"))),
        failure("This account signs in with a sign-in token, not a password. Enter the password again in "
                "Settings \u25B8 Accounts."));
}

TEST(AccountCredentials, OAuthAccounts) {
    asio::io_context context;
    Secrets secrets{"never read"};
    const auto unavailable = AccountCredentials::provider(
        account("outlook", AccountAuth::oauth(OAuthProvider::microsoft)), secrets.source(), nullptr);
    // Without a manager the provider fails before it touches the secret, so `reads` stays 0.
    EXPECT_EQ(corvane::testing::run(context, unavailable(std::nullopt)),
              failure("Microsoft sign-in isn't set up in this build of Corvane."));
    EXPECT_EQ(secrets.reads, 0);

    // The token expires 100 years after the epoch and the manager's clock below stands at 50, so
    // expiry can't cause a refresh; only a refusal can.
    std::optional<OAuthTokenSet> stored =
        OAuthTokenSet{OAuthProvider::microsoft, "stored-access", "stored-refresh",
                      Date(std::chrono::hours(24 * 365 * 100))};
    int sends = 0;
    auto manager = std::make_shared<OAuthTokenManager>(
        context.get_executor(), OAuthConfiguration::microsoft("0f3c2a1e-8b7d-4c6a-9e5f-1a2b3c4d5e6f"),
        [&] { return stored; }, [](OAuthTokenSet) -> asio::awaitable<void> { co_return; },
        [&sends](OAuthHTTPRequest) -> asio::awaitable<std::expected<OAuthHTTPResponse, std::error_code>> {
            ++sends;
            co_return OAuthHTTPResponse{200, R"({"access_token":"fresh","expires_in":3600})"};
        },
        [] { return Date(std::chrono::hours(24 * 365 * 50)); });
    const auto provider = AccountCredentials::provider(
        account("outlook", AccountAuth::oauth(OAuthProvider::microsoft)), secrets.source(), manager);
    EXPECT_EQ(corvane::testing::run(context, provider(std::nullopt)),
              MailCredential::oauth2("stored-access"));
    EXPECT_EQ(sends, 0);
    // Handing back the access token just received reports it as refused, which forces one request
    // to the token endpoint although the token has not expired.
    EXPECT_EQ(corvane::testing::run(context, provider(MailCredential::oauth2("stored-access"))),
              MailCredential::oauth2("fresh"));
    EXPECT_EQ(sends, 1);
    EXPECT_EQ(secrets.reads, 0);
}
