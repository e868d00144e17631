#pragma once
// What a Microsoft sign-in leaves behind: the access token, the refresh token and when the
// access token expires. Kept as the account's keyring secret in a short JSON text with a kind
// tag, so that it can be told apart from a password.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "Accounts/AccountAuth.h"
#include "Support/Date.h"
#include "Support/Json.h"

namespace corvane {

struct OAuthTokenSet {
    static constexpr std::string_view kKind = "corvane-oauth-v1";
    // The default margin before expiry at which a token counts as expiring.
    static constexpr std::chrono::seconds refreshLeeway{300};

    OAuthProvider provider = OAuthProvider::microsoft;
    std::string accessToken;
    std::string refreshToken;
    Date expiresAt;

    // {"accessToken":...,"expiresAt":<seconds since 1970>,"kind":"corvane-oauth-v1",
    //  "provider":"microsoft","refreshToken":...}: compact, keys sorted. Empty when it cannot be
    // written.
    std::string serialized() const;
    // A stored text that begins with "{" and decodes as above with the right kind; nullopt for
    // anything else (a password, leading spaces, another kind, a missing or mistyped key).
    static std::optional<OAuthTokenSet> fromSerialized(std::string_view text);

    // True when `moment` plus `leeway` is at or after expiresAt.
    bool isExpiring(Date moment, std::chrono::seconds leeway = refreshLeeway) const;

    friend bool operator==(const OAuthTokenSet&, const OAuthTokenSet&) = default;
};

template <>
struct JsonCodec<OAuthTokenSet> {
    static void write(const JsonWriter& out, const OAuthTokenSet& value);
    static JsonResult<OAuthTokenSet> read(const JsonReader& in);
};

}  // namespace corvane
