#pragma once
// Reading the token endpoint's JSON answer into a token set, or into the error it stands for.
#include <expected>
#include <optional>
#include <string_view>

#include "SignIn/OAuthError.h"
#include "SignIn/OAuthTokenSet.h"
#include "Support/Date.h"

namespace corvane::OAuthTokenResponse {

// `previous` is the current set when refreshing (its refresh token is kept when the answer
// carries none) and absent on first sign-in. The access token lives for the answer's
// "expires_in" seconds (3600 when unreadable), kept within 60 seconds and one day, from `now`.
std::expected<OAuthTokenSet, OAuthError> parse(int status, std::string_view data,
                                               const std::optional<OAuthTokenSet>& previous, Date now);

}  // namespace corvane::OAuthTokenResponse
