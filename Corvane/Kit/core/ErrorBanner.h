#pragma once
// The full-width strip that reports a problem or a neutral notice, with optional action and close
// buttons.
#include <string>
#include <string_view>

namespace corvane {

struct ErrorBanner {
    enum class Severity { warning, info };

    static constexpr std::string_view symbolName(Severity severity) {
        return severity == Severity::warning ? "exclamationmark.triangle.fill" : "info.circle";
    }
    // "Problem: " before a warning's message; a notice is read as it is.
    static std::string accessibilityLabel(std::string_view message, Severity severity) {
        return (severity == Severity::warning ? "Problem: " : "") + std::string(message);
    }
    // The background: the alert colour at 0.1 for a warning, the ink at 0.07 for a notice.
    static constexpr double backgroundOpacity(Severity severity) { return severity == Severity::warning ? 0.1 : 0.07; }
};

}  // namespace corvane
