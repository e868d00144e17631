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
#include "Protocols/TLSCertificateInspector.h"

namespace corvane::SignInAdvice {

// True when the password is acceptable for the preset ("gmail": a 16-letter app password; any
// other preset, "custom" or none: something visible is left once cleaned).
bool appPasswordWarning(std::string_view password, std::optional<std::string_view> presetID);

// One advice text for a failed connection test: what the refusal means for this provider, with
// the error's own words in brackets where the advice adds any. Where no provider advice fits
// (a refused password without a preset that has an app-password page, or no login refusal at
// all), the error's own words are the advice; a failed TLS set-up names `failedServer`.
std::string connectionTestAdvice(const IMAPClientError& error, std::optional<std::string_view> presetID,
                                 std::string_view email, bool usesMicrosoftSignIn,
                                 std::optional<TLSCertificateInspector::MailProtocol> failedServer = std::nullopt);

// The password as it is stored and sent: for "gmail" every space goes (its app passwords come in
// groups of four), otherwise only those at either end; "custom" counts as no preset.
std::string cleanedPassword(std::string_view password, std::optional<std::string_view> presetID);

// For the "gmail" preset, what is wrong with a typed app password (none once it is right).
std::optional<std::string> gmailPasswordHelp(std::string_view password, std::optional<std::string_view> presetID);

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
