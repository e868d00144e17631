#pragma once
// Keeps one Microsoft account's access token usable. It hands out the stored token while that
// has more than five minutes left and was not just refused by a server; otherwise it refreshes
// the token set, has it stored and hands out the new token. A serialised object: callers that
// arrive while a refresh is out wait for that same refresh, so an account never has two refresh
// requests on the network at once, and all of them get the same set or the same error.
#include <asio/any_io_executor.hpp>
#include <asio/awaitable.hpp>

#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <variant>

#include "Platform/HTTPClient.h"
#include "Protocols/MailCredential.h"
#include "SignIn/CredentialProvider.h"
#include "SignIn/OAuthConfiguration.h"
#include "SignIn/OAuthError.h"
#include "SignIn/OAuthHTTPRequest.h"
#include "SignIn/OAuthTokenSet.h"
#include "Support/Date.h"

namespace corvane {

class OAuthTokenManager {
public:
    // The account's stored token set; nothing when it has none (or its secret is a password).
    // Called from any thread; must not block for long.
    using Load = std::function<std::optional<OAuthTokenSet>()>;
    // Stores a new set (in the keyring, through the app's copy of the secrets). Cannot fail:
    // storage trouble stays inside it.
    using Save = std::function<asio::awaitable<void>(OAuthTokenSet)>;
    // Posts a request to the token endpoint; a transport failure is returned as it is.
    using Send =
        std::function<asio::awaitable<std::expected<OAuthHTTPResponse, std::error_code>>(OAuthHTTPRequest)>;
    using Now = std::function<Date()>;
    // A sign-in failure, or a transport failure of `send`.
    using Error = std::variant<OAuthError, std::error_code>;

    // `executor` is the shared pool: the manager runs on a strand of it and the refresh request
    // runs on the pool itself. No input or output happens here.
    OAuthTokenManager(asio::any_io_executor executor, OAuthConfiguration configuration, Load load, Save save,
                      Send send, Now now);
    ~OAuthTokenManager();
    OAuthTokenManager(const OAuthTokenManager&) = delete;
    OAuthTokenManager& operator=(const OAuthTokenManager&) = delete;

    // Fixed at creation; safe to read from any thread.
    const OAuthConfiguration& configuration() const;

    // A usable access token. `rejecting` is the token a server has just refused: when it is still
    // the stored one, a refresh is made whatever its expiry.
    asio::awaitable<std::expected<std::string, Error>> accessToken(std::optional<std::string> rejecting = {});
    // The same as a mail credential (oauth2). A temporary sign-in failure becomes
    // MailError::timeout, every other sign-in failure MailError::authenticationFailed with its
    // text; transport failures pass unchanged. A refused password credential counts as none.
    asio::awaitable<std::expected<MailCredential, CredentialError>> credential(
        std::optional<MailCredential> rejecting = {});
    // The set refreshed from `current`'s refresh token, or the result of the refresh already out.
    asio::awaitable<std::expected<OAuthTokenSet, Error>> refresh(OAuthTokenSet current);

    // A `send` over an HTTP client: POST with the request's content type and
    // "Accept: application/json". The client sets the time-out (60 s for CurlHTTPClient).
    static Send sendOver(std::shared_ptr<HTTPClient> client);

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace corvane
