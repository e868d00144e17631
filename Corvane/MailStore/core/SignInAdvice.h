#pragma once
// The account set-up's two verdicts on signing in: whether a password can be used for the chosen
// provider preset, and what to tell the person after a connection test failed. Pure functions of
// what was typed and what the server answered.
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

class TransportError;

namespace SignInAdvice {

// True when the password is acceptable for the preset ("gmail": a 16-letter app password; any
// other preset, "custom" or none: something visible is left once cleaned).
bool appPasswordWarning(std::string_view password, const std::optional<std::string>& presetID);
// One advice text for a failed connection test, by the preset and the kind of refusal.
std::string connectionTestAdvice(const TransportError& error, const std::optional<std::string>& presetID,
                                 std::string_view email, bool usesMicrosoftSignIn);

}  // namespace SignInAdvice
}  // namespace corvane
