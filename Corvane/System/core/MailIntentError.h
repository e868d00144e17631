#pragma once
// Why an intent from a script or the desktop did not run: the store's own text, the app still
// starting, or the app locked.
#include <string>

namespace corvane {

struct MailIntentError {
    enum class Kind { failed, notReady, appLocked };
    Kind kind = Kind::failed;
    std::string message;  // failed only

    static MailIntentError failed(std::string text) { return {Kind::failed, std::move(text)}; }
    static MailIntentError notReady() { return {Kind::notReady, {}}; }
    static MailIntentError appLocked() { return {Kind::appLocked, {}}; }

    // What the caller is shown.
    std::string text() const;

    friend bool operator==(const MailIntentError&, const MailIntentError&) = default;
};

}  // namespace corvane
