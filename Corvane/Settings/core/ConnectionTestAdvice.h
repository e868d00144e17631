#pragma once
// The advice shown for a failed connection test: what the refusal means for this provider, with
// the error's own words in brackets where the advice adds any. Where no provider advice fits, the
// failure's class gives the words, so a server's raw reply never stands alone.
#include <optional>
#include <string>
#include <string_view>

#include "Protocols/IMAPClientError.h"
#include "Protocols/LoginRefusal.h"

namespace corvane::ConnectionTestAdvice {

std::string text(const IMAPClientError& error, std::optional<std::string_view> presetID, std::string_view email,
                 bool usesOAuth);

// The kind of login refusal the error is, if it is one.
std::optional<LoginRefusal> refusal(const IMAPClientError& error);

// "clock.arrow.circlepath" for refusals that pass by themselves, else "exclamationmark.triangle".
std::string symbol(const IMAPClientError& error);

// The failure is one of reaching the server (no such host, refused, timed out, lost, TLS), where
// other host names may help; a refused sign-in or a server's error is not.
bool isConnectionFailure(const IMAPClientError& error);

// The id names a built-in preset that signs in with Microsoft (Outlook.com, Microsoft 365).
bool isMicrosoftPreset(std::optional<std::string_view> presetID);

}  // namespace corvane::ConnectionTestAdvice
