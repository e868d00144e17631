/*
 * Turns the token endpoint's answer into a token set or an OAuthError. Success takes a 2xx status
 * and a non-empty access_token in a JSON object; other answers go to errorFor, which picks the
 * kind from the "error" code. Members that are missing or of the wrong type are treated as absent,
 * so an odd answer leads to an error or a default rather than a JSON type exception.
 */
#include "SignIn/OAuthTokenResponse.h"

#include "SignIn/OAuthCallback.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <string>

namespace corvane::OAuthTokenResponse {

namespace {

constexpr double kDefaultLifetime = 3600;

// The whole text as a floating-point number: no surrounding spaces, nothing after the number.
std::optional<double> wholeNumber(std::string_view text) {
    // from_chars takes no leading "+", so one is removed here. "+-5" is refused, because what is
    // left would otherwise be read as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && (text.front() == '-' || text.front() == '+')) return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

double lifetimeOf(const nlohmann::json& object) {
    const auto found = object.find("expires_in");
    if (found == object.end()) return kDefaultLifetime;
    std::optional<double> seconds;
    if (found->is_number()) {
        seconds = found->get<double>();
    } else if (found->is_string()) {
        seconds = wholeNumber(found->get_ref<const std::string&>());
    }
    // The text "nan" parses as a number, and clamp would let it through.
    if (!seconds || std::isnan(*seconds)) return kDefaultLifetime;
    // An answer of 30 becomes 60, and 100000 becomes 86400. The upper bound also keeps huge or
    // infinite values from overflowing the duration cast in parse.
    return std::clamp(*seconds, 60.0, 86400.0);
}

std::string stringMember(const nlohmann::json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string()) return {};
    return found->get<std::string>();
}

OAuthError errorFor(const std::string& error, std::string description, int status) {
    // With these codes the user has to sign in again. In the redirect, OAuthCallback::parse reads
    // consent_required and interaction_required as accessDenied instead.
    if (error == "invalid_grant" || error == "interaction_required" || error == "consent_required" ||
        error == "login_required") {
        return OAuthError::reauthorizationRequired(std::move(description));
    }
    if (error == "invalid_client" || error == "unauthorized_client" || error == "invalid_scope" ||
        error == "unsupported_grant_type" || error == "invalid_request") {
        return OAuthError::misconfigured(description.empty() ? error : std::move(description));
    }
    if (error == "access_denied") return OAuthError::accessDenied(std::move(description));
    // An unknown or missing code lands here: a 502 with an HTML body gives "HTTP 502".
    return OAuthError::temporary(description.empty() ? "HTTP " + std::to_string(status)
                                                     : std::move(description));
}

}  // namespace

std::expected<OAuthTokenSet, OAuthError> parse(int status, std::string_view data,
                                               const std::optional<OAuthTokenSet>& previous, Date now) {
    const nlohmann::json json = nlohmann::json::parse(data, nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded() || !json.is_object()) return std::unexpected(errorFor({}, {}, status));

    const std::string accessToken = stringMember(json, "access_token");
    if (status >= 200 && status <= 299 && !json.empty() && !accessToken.empty()) {
        OAuthTokenSet set;
        set.provider = OAuthProvider::microsoft;
        set.accessToken = accessToken;
        set.refreshToken = stringMember(json, "refresh_token");
        if (set.refreshToken.empty()) {
            if (!previous) {
                return std::unexpected(
                    OAuthError::misconfigured("No refresh token was returned (is offline_access granted?)."));
            }
            // A refresh answer may leave the refresh token out, in which case the old one stays in
            // use; without this copy the next refresh would have nothing to send.
            set.refreshToken = previous->refreshToken;
        }
        const std::chrono::duration<double> lifetime(lifetimeOf(json));
        set.expiresAt = now + std::chrono::duration_cast<Date::duration>(lifetime);
        return set;
    }

    const auto description = json.find("error_description");
    std::string shortened;
    if (description != json.end() && description->is_string()) {
        shortened = OAuthCallback::shortenedDescription(description->get_ref<const std::string&>());
    }
    // A 200 answer with no access token, error code or description comes out as temporary with
    // "HTTP 200".
    return std::unexpected(errorFor(stringMember(json, "error"), std::move(shortened), status));
}

}  // namespace corvane::OAuthTokenResponse
