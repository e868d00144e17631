/*
 * Builds the Microsoft sign-in configuration and derives the browser URL and the token-endpoint
 * forms from it. A sign-in needs the same redirect URI and PKCE value throughout: authorizationURL
 * sends the challenge, and tokenRequest later sends the matching verifier, which the server
 * compares. refreshRequest needs neither. bundledMicrosoft is the checked way in for the build's
 * own client id, while microsoft takes an id as it is given.
 */
#include "SignIn/OAuthConfiguration.h"

#include "SignIn/FormEncoding.h"
#include "Support/Text.h"
#include "Support/URLComponents.h"
#include "Support/Uuid.h"

#include <utility>

// Set by the CorvaneMicrosoftClientID build setting (SignIn/CMakeLists.txt) for this file only.
#ifndef CORVANE_MICROSOFT_CLIENT_ID
#define CORVANE_MICROSOFT_CLIENT_ID ""
#endif

namespace corvane {

namespace {

constexpr std::string_view kIdentityPlatform = "https://login.microsoftonline.com";
constexpr std::string_view kOutlookResource = "https://outlook.office.com";

// OAuth wants scopes as one space-separated value, so "openid" and "profile" become "openid
// profile". The spaces are still raw here; encoding them is left to the step that builds the URL
// or the form.
std::string joinedScopes(const std::vector<std::string>& scopes) {
    std::string text;
    for (const auto& scope : scopes) {
        if (!text.empty()) text += ' ';
        text += scope;
    }
    return text;
}

}  // namespace

const std::vector<std::string>& OAuthConfiguration::microsoftScopes() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid; microsoft copies the list into each configuration.
    static const std::vector<std::string> scopes{
        std::string(kOutlookResource) + "/IMAP.AccessAsUser.All",
        std::string(kOutlookResource) + "/SMTP.Send",
        "offline_access",
        // The token answer then carries an ID token naming the account the browser signed in
        // with, so a sign-in made with another account than the typed address can be told.
        "openid",
        "profile",
    };
    return scopes;
}

OAuthConfiguration OAuthConfiguration::microsoft(std::string clientID,
                                                 std::optional<std::uint16_t> redirectPort) {
    OAuthConfiguration configuration;
    configuration.provider = OAuthProvider::microsoft;
    configuration.clientID = std::move(clientID);
    configuration.authorizeEndpoint = std::string(kIdentityPlatform) + "/common/oauth2/v2.0/authorize";
    configuration.tokenEndpoint = std::string(kIdentityPlatform) + "/common/oauth2/v2.0/token";
    configuration.scopes = microsoftScopes();
    configuration.redirectURI = redirectPort ? "http://localhost:" + std::to_string(*redirectPort) + "/"
                                             : std::string("http://localhost/");
    return configuration;
}

bool OAuthConfiguration::isUsableClientID(std::optional<std::string_view> clientID) {
    if (!clientID) return false;
    const auto uuid = Uuid::parse(text::trimSpacesAndTabs(*clientID));
    return uuid && !uuid->isNil();
}

std::optional<std::string> OAuthConfiguration::bundledClientID() {
    // Handed out neither trimmed nor checked, so having a value here doesn't mean that it is
    // usable.
    const std::string_view id = CORVANE_MICROSOFT_CLIENT_ID;
    if (id.empty()) return std::nullopt;
    return std::string(id);
}

std::optional<OAuthConfiguration> OAuthConfiguration::bundledMicrosoft(
    std::optional<std::uint16_t> redirectPort) {
    const auto id = bundledClientID();
    // An absent id fails this test too, which is what allows *id to be read below.
    if (!isUsableClientID(id)) return std::nullopt;
    // isUsableClientID trims only its own view, so the blanks are taken off again before the id
    // goes into requests.
    return microsoft(std::string(text::trimSpacesAndTabs(*id)), redirectPort);
}

std::string OAuthConfiguration::callbackScheme() const {
    const auto url = URLComponents::parse(redirectURI);
    if (!url || !url->scheme() || !url->percentEncodedHost()) return redirectURI;
    return std::string(*url->scheme());
}

std::string OAuthConfiguration::authorizationURL(const PKCE& pkce, std::string_view state,
                                                 std::optional<std::string_view> loginHint) const {
    // The state must be the one later given to OAuthCallback::parse as expectedState, or the
    // redirect is refused.
    std::vector<std::pair<std::string_view, std::string>> items{
        {"client_id", clientID},
        {"response_type", "code"},
        {"redirect_uri", redirectURI},
        {"response_mode", "query"},
        {"scope", joinedScopes(scopes)},
        {"state", std::string(state)},
        {"code_challenge", pkce.challenge},
        {"code_challenge_method", std::string(PKCE::method)},
    };
    if (loginHint) {
        const std::string_view hint = text::trimSpacesAndTabs(*loginHint);
        if (!hint.empty()) items.emplace_back("login_hint", std::string(hint));
    }
    // The items replace whatever query the endpoint had.
    std::string url = authorizeEndpoint.substr(0, authorizeEndpoint.find_first_of("?#"));
    url += '?';
    // url already holds the endpoint, so its emptiness can't tell whether a "&" is due, as it does
    // for the space in joinedScopes.
    bool first = true;
    for (const auto& [name, value] : items) {
        if (!first) url += '&';
        first = false;
        url += name;
        url += '=';
        url += FormEncoding::encode(value);
    }
    return url;
}

OAuthHTTPRequest OAuthConfiguration::tokenRequest(std::string_view code, const PKCE& pkce) const {
    // No client secret is sent; the verifier, whose challenge went out in the browser URL, ties
    // the exchange to this sign-in.
    return OAuthHTTPRequest(tokenEndpoint, {
                                               {"client_id", clientID},
                                               {"grant_type", "authorization_code"},
                                               {"code", std::string(code)},
                                               {"redirect_uri", redirectURI},
                                               {"code_verifier", pkce.verifier},
                                               {"scope", joinedScopes(scopes)},
                                           });
}

OAuthHTTPRequest OAuthConfiguration::refreshRequest(std::string_view refreshToken) const {
    return OAuthHTTPRequest(tokenEndpoint, {
                                               {"client_id", clientID},
                                               {"grant_type", "refresh_token"},
                                               {"refresh_token", std::string(refreshToken)},
                                               {"scope", joinedScopes(scopes)},
                                           });
}

}  // namespace corvane
