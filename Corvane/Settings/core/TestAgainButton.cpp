/*
 * Turns a failed mail sign-in into an optional retry button whose waiting time and texts fit the
 * kind of refusal.
 */
#include "Settings/core/TestAgainButton.h"

#include "MailStore/core/SignInAdvice.h"

namespace corvane {

std::optional<TestAgainButton> TestAgainButton::forFailure(const IMAPClientError& error) {
    const auto refusal = SignInAdvice::refusal(error);
    // refusal is tested before it is read, because dereferencing an empty optional is undefined.
    if (!refusal || (*refusal != LoginRefusal::temporary && *refusal != LoginRefusal::webLoginRequired))
        return std::nullopt;
    TestAgainButton button;
    button.waitSeconds = *refusal == LoginRefusal::temporary ? 30 : 10;
    button.waitingHelp =
        "Waiting " + std::to_string(button.waitSeconds) + " seconds so the server's limit can clear.";
    button.waitingHint = "Available in about " + std::to_string(button.waitSeconds) + " seconds";
    return button;
}

}  // namespace corvane
