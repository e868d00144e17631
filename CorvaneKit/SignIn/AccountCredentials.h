#pragma once
// Turns an account into its credential provider: a password account gets its stored password,
// cleaned for its provider; a Microsoft account gets a fresh access token from its token
// manager. A provider caches nothing: every call asks its sources again.
#include <asio/awaitable.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Accounts/MailAccount.h"
#include "SignIn/CredentialProvider.h"
#include "SignIn/OAuthTokenManager.h"

namespace corvane::AccountCredentials {

// The account's stored secret text, or nothing when it has none. Cannot fail.
using PasswordSource = std::function<asio::awaitable<std::optional<std::string>>()>;

// The account's `auth` and `presetID` are read once, here. `tokenManager` is given only for
// OAuth accounts in a build with Microsoft sign-in; an OAuth account without one fails at every
// call, before any secret is read. A password provider ignores the refused credential.
CredentialProvider provider(const MailAccount& account, PasswordSource password,
                            std::shared_ptr<OAuthTokenManager> tokenManager);

}  // namespace corvane::AccountCredentials
