/*
 * Picks one of three callables for an account: one that asks the token manager, one that fails
 * with a fixed message, and one that reads the stored password. Each call starts a new coroutine,
 * and expected failures come back as the error side of std::expected.
 */
#include "SignIn/AccountCredentials.h"

#include "SignIn/AppPassword.h"
#include "SignIn/StoredSecret.h"

#include <utility>

namespace corvane::AccountCredentials {

namespace {

// The text is taken by value because an awaitable starts running only when awaited; by then a
// caller's temporary would be gone.
asio::awaitable<std::expected<MailCredential, CredentialError>> fail(std::string message) {
    co_return std::unexpected(CredentialError(MailError::authenticationFailed(std::move(message))));
}

// Source and preset id are copies in the coroutine's frame, so the read can finish even if the
// provider is destroyed meanwhile.
asio::awaitable<std::expected<MailCredential, CredentialError>> passwordCredential(
    PasswordSource password, std::optional<std::string> presetID) {
    auto reading = password();
    const std::optional<std::string> stored = co_await std::move(reading);
    if (!stored) {
        co_return std::unexpected(CredentialError(
            MailError::authenticationFailed("Password needed. Enter it again in Settings \u25B8 Accounts.")));
    }
    const StoredSecret secret = StoredSecret::fromStoredValue(*stored);
    // Checked before cleaning, so that a sign-in token is never sent to a server as a password.
    if (secret.kind() == StoredSecret::Kind::oauth) {
        co_return std::unexpected(CredentialError(
            MailError::authenticationFailed("This account signs in with a sign-in token, not a password. "
                                            "Enter the password again in Settings "
                                            "\u25B8 Accounts.")));
    }
    co_return MailCredential::password(AppPassword::cleaned(*stored, presetID));
}

// The shared pointer is held by value, which keeps the manager alive until its answer arrives.
asio::awaitable<std::expected<MailCredential, CredentialError>> tokenCredential(
    std::shared_ptr<OAuthTokenManager> manager, std::optional<MailCredential> rejected) {
    auto asking = manager->credential(std::move(rejected));
    co_return co_await std::move(asking);
}

}  // namespace

CredentialProvider provider(const MailAccount& account, PasswordSource password,
                            std::shared_ptr<OAuthTokenManager> tokenManager) {
    if (account.usesOAuth()) {
        if (tokenManager) {
            return [tokenManager = std::move(tokenManager)](std::optional<MailCredential> rejected) {
                return tokenCredential(tokenManager, std::move(rejected));
            };
        }
        return [](std::optional<MailCredential>) {
            return fail("Microsoft sign-in isn't set up in this build of Corvane.");
        };
    }
    // Only the preset id is copied out of the account, so the provider may outlive it.
    return [password = std::move(password), presetID = account.presetID](std::optional<MailCredential>) {
        return passwordCredential(password, presetID);
    };
}

}  // namespace corvane::AccountCredentials
