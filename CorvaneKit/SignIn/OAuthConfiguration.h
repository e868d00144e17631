#pragma once
// The client side of Microsoft sign-in (OAuth 2.0 authorisation code with PKCE against the
// identity platform's multi-tenant endpoints): the configuration, the browser URL and the two
// token-endpoint requests. Pure values; the network is the caller's.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Accounts/AccountAuth.h"
#include "SignIn/OAuthHTTPRequest.h"
#include "SignIn/PKCE.h"

namespace corvane {

struct OAuthConfiguration {
    OAuthProvider provider = OAuthProvider::microsoft;
    std::string clientID;
    std::string authorizeEndpoint;
    std::string tokenEndpoint;
    std::vector<std::string> scopes;
    std::string redirectURI;

    // Mail access over IMAP and SMTP, offline_access for a refresh token, and openid and profile
    // for an ID token that names the account signed in.
    static const std::vector<std::string>& microsoftScopes();

    // The Microsoft configuration for `clientID` (as passed). The redirect is the loopback form
    // for native apps: "http://localhost:<port>/" with the port of the one-shot listener that
    // receives the browser's redirect. Refreshing sends no redirect, so a configuration made
    // only for refreshing may leave the port out ("http://localhost/").
    static OAuthConfiguration microsoft(std::string clientID, std::optional<std::uint16_t> redirectPort = {});

    // False for an absent value; else true only when the value, trimmed of spaces and tabs, is
    // a canonical 8-4-4-4-12 UUID other than the all-zero one.
    static bool isUsableClientID(std::optional<std::string_view> clientID);

    // The client id this build was configured with (the CorvaneMicrosoftClientID build setting);
    // absent when it was left empty.
    static std::optional<std::string> bundledClientID();
    // The Microsoft configuration for this build's client id, trimmed; absent when the build has
    // no usable id, in which case Microsoft sign-in is not offered.
    static std::optional<OAuthConfiguration> bundledMicrosoft(std::optional<std::uint16_t> redirectPort = {});

    // The scheme of redirectURI, which names a host ("http" for the loopback redirect); the whole
    // text when it is no such URL.
    std::string callbackScheme() const;

    // The URL the browser opens. Uses the PKCE value's challenge only; a login hint that is
    // blank after trimming spaces and tabs is left out.
    std::string authorizationURL(const PKCE& pkce, std::string_view state,
                                 std::optional<std::string_view> loginHint = {}) const;
    // The code exchange (uses the PKCE value's verifier only).
    OAuthHTTPRequest tokenRequest(std::string_view code, const PKCE& pkce) const;
    // The refresh grant; no redirect URI is sent with it.
    OAuthHTTPRequest refreshRequest(std::string_view refreshToken) const;

    friend bool operator==(const OAuthConfiguration&, const OAuthConfiguration&) = default;
};

}  // namespace corvane
