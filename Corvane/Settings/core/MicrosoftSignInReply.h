#pragma once
// What a Microsoft sign-in hands back to the sheet that asked for it: the token set, or the
// failure's text (none for a sign-in the person broke off); and the account the browser signed in
// with, when the answer names it, which may not be the address the person typed.
#include <functional>
#include <optional>
#include <string>

#include "SignIn/OAuthTokenSet.h"

namespace corvane {

using MicrosoftSignInReply =
    std::function<void(std::optional<OAuthTokenSet> tokens, std::optional<std::string> error,
                       std::optional<std::string> signedInAs)>;

}  // namespace corvane
