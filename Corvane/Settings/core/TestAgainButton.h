#pragma once
// "Test Again" after a refusal that passes by itself: a server limiting sign-ins for a moment
// (wait 30 seconds) or asking for a sign-in in the browser first (wait 10 seconds). Other failures
// offer no button; the person fixes the settings instead.
#include <optional>
#include <string>

#include "Protocols/IMAPClientError.h"

namespace corvane {

struct TestAgainButton {
    int waitSeconds = 0;
    std::string title = "Test Again";
    std::string waitingTitle = "Test Again Shortly\u2026";
    std::string help = "Try signing in again.";
    std::string waitingHelp;
    // What a screen reader is told while the button waits; nothing after.
    std::string waitingHint;

    // None when the failure is no refusal that passes.
    static std::optional<TestAgainButton> forFailure(const IMAPClientError& error);

    friend bool operator==(const TestAgainButton&, const TestAgainButton&) = default;
};

}  // namespace corvane
