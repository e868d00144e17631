#pragma once
// Why a Microsoft sign-in or token refresh failed, in the words the user reads.
#include <string>

namespace corvane {

struct OAuthError {
    enum class Kind {
        accessDenied,
        reauthorizationRequired,
        misconfigured,
        temporary,
        invalidCallback,
        notConfigured,  // carries no detail
        cancelled,      // carries no detail
    };

    Kind kind = Kind::temporary;
    std::string detail;

    static OAuthError accessDenied(std::string detail) { return {Kind::accessDenied, std::move(detail)}; }
    static OAuthError reauthorizationRequired(std::string detail) {
        return {Kind::reauthorizationRequired, std::move(detail)};
    }
    static OAuthError misconfigured(std::string detail) { return {Kind::misconfigured, std::move(detail)}; }
    static OAuthError temporary(std::string detail) { return {Kind::temporary, std::move(detail)}; }
    static OAuthError invalidCallback(std::string detail) {
        return {Kind::invalidCallback, std::move(detail)};
    }
    static OAuthError notConfigured() { return {Kind::notConfigured, {}}; }
    static OAuthError cancelled() { return {Kind::cancelled, {}}; }

    // The case's sentence, then a space and the detail when there is one.
    std::string errorDescription() const;

    friend bool operator==(const OAuthError&, const OAuthError&) = default;
};

}  // namespace corvane
