#pragma once
// Reading the redirect that ends the browser step of Microsoft sign-in.
#include <expected>
#include <string>
#include <string_view>

#include "SignIn/OAuthError.h"

namespace corvane::OAuthCallback {

// The authorisation code of the redirect `url`. An "error" item wins over everything (the state
// is then not examined); otherwise the "state" item must equal `expectedState` exactly and a
// non-empty "code" item must be there.
std::expected<std::string, OAuthError> parse(std::string_view url, std::string_view expectedState);

// The first line of an "error_description", cut after its first sentence: the text up to the
// first ". " followed by ".". Shared with the token answer parser.
std::string shortenedDescription(std::string_view description);

}  // namespace corvane::OAuthCallback
