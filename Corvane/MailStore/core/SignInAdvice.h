#pragma once
// The account set-up's verdicts on signing in, for the add-account wizard and the account form
// alike: whether a password can be used for the chosen provider preset, and what to tell the
// person after a connection test failed. Pure functions of what was typed and what the server
// answered.
#include <optional>
#include <string>
#include <string_view>

#include "Protocols/IMAPClientError.h"
#include "Protocols/LoginRefusal.h"

namespace corvane::SignInAdvice {

// True when the password is acceptable for the preset ("gmail": a 16-letter app password; any
// other preset, "custom" or none: something visible is left once cleaned).
bool appPasswordWarning(std::string_view password, std::optional<std::string_view> presetID);

// One advice text for a failed connection test: what the refusal means for this provider, with
// the error's own words in brackets where the advice adds any. Where no provider advice fits, the
// failure's class gives the words, so a server's raw reply never stands alone.
std::string connectionTestAdvice(const IMAPClientError& error, std::optional<std::string_view> presetID,
                                 std::string_view email, bool usesMicrosoftSignIn);

// What to show for a stored secret the server rejected: for Gmail the advice that the server's
// words call for (an app password, IMAP turned off …) in place of those words.
std::string storedProblem(std::string_view reason, std::optional<std::string_view> presetID, std::string_view email);

// The kind of login refusal the error is, if it is one.
std::optional<LoginRefusal> refusal(const IMAPClientError& error);

// "clock.arrow.circlepath" for refusals that pass by themselves, else "exclamationmark.triangle".
std::string symbol(const IMAPClientError& error);

// The failure is one of reaching the server (no such host, refused, timed out, lost, TLS), where
// other host names may help; a refused sign-in or a server's error is not.
bool isConnectionFailure(const IMAPClientError& error);

// The id names a built-in preset that signs in with Microsoft (Outlook.com, Microsoft 365).
bool isMicrosoftPreset(std::optional<std::string_view> presetID);

}  // namespace corvane::SignInAdvice
