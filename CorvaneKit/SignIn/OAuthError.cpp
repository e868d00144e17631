/*
 * Turns an OAuthError into the text shown to the user: a fixed sentence for the kind, followed by
 * the detail when one is set.
 */
#include "SignIn/OAuthError.h"

namespace corvane {

namespace {

const char* textOf(OAuthError::Kind kind) {
    // Without a default case a compiler can warn when a new Kind has no sentence; the empty text
    // at the end covers values outside the enumeration.
    switch (kind) {
        case OAuthError::Kind::accessDenied:
            return "Access wasn't granted.";
        case OAuthError::Kind::reauthorizationRequired:
            return "Your Microsoft sign-in has expired or was revoked. Sign in again.";
        case OAuthError::Kind::misconfigured:
            return "Microsoft rejected Corvane's app registration.";
        case OAuthError::Kind::temporary:
            return "Microsoft sign-in is unavailable right now.";
        case OAuthError::Kind::invalidCallback:
            return "The sign-in response couldn't be verified.";
        case OAuthError::Kind::notConfigured:
            return "Microsoft sign-in isn't set up in this build of Corvane.";
        case OAuthError::Kind::cancelled:
            return "Sign-in was cancelled.";
    }
    return "";
}

}  // namespace

std::string OAuthError::errorDescription() const {
    // accessDenied with "Consent needed." reads "Access wasn't granted. Consent needed."
    std::string text = textOf(kind);
    if (!detail.empty()) {
        text += ' ';
        text += detail;
    }
    return text;
}

}  // namespace corvane
