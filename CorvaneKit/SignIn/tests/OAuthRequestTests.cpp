/*
 * These tests check the text that sign-in sends and the text it gets back, without opening a
 * connection. The configuration builds the authorization URL and the two form requests; the
 * callback reader turns a redirect into a code or an error; the token reader turns a status and
 * body into a token set or an error. Most requests are compared as whole strings, so field order
 * and escaping are fixed along with the values. The current time is passed in, which makes expiry
 * times exact.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "SignIn/FormEncoding.h"
#include "SignIn/OAuthCallback.h"
#include "SignIn/OAuthConfiguration.h"
#include "SignIn/OAuthError.h"
#include "SignIn/OAuthTokenResponse.h"

using namespace corvane;
using namespace std::chrono_literals;

namespace {

const std::string kClientID = "0f3c2a1e-8b7d-4c6a-9e5f-1a2b3c4d5e6f";

// The port becomes part of the redirect URI, so it shows up again, escaped as %3A53682%2F, in the
// authorization URL and the code request.
OAuthConfiguration configuration() { return OAuthConfiguration::microsoft(kClientID, 53682); }

Date at(std::int64_t seconds) { return Date(std::chrono::seconds(seconds)); }

}  // namespace

TEST(OAuthConfiguration, Microsoft) {
    const OAuthConfiguration c = configuration();
    EXPECT_EQ(c.provider, OAuthProvider::microsoft);
    EXPECT_EQ(c.clientID, kClientID);
    EXPECT_EQ(c.authorizeEndpoint, "https://login.microsoftonline.com/common/oauth2/v2.0/authorize");
    EXPECT_EQ(c.tokenEndpoint, "https://login.microsoftonline.com/common/oauth2/v2.0/token");
    // The order counts: the requests join the scopes with spaces in just this sequence.
    EXPECT_EQ(c.scopes, (std::vector<std::string>{"https://outlook.office.com/IMAP.AccessAsUser.All",
                                                  "https://outlook.office.com/SMTP.Send", "offline_access", "openid",
                                                  "profile"}));
    EXPECT_EQ(c.redirectURI, "http://localhost:53682/");
    EXPECT_EQ(c.callbackScheme(), "http");
    OAuthConfiguration app = c;
    app.redirectURI = "msauth.example.mail://auth";
    EXPECT_EQ(app.callbackScheme(), "msauth.example.mail");
    EXPECT_EQ(OAuthConfiguration::microsoft(kClientID).redirectURI, "http://localhost/");
    // Two configurations that differ only in the port are unequal, because their redirect URIs
    // differ.
    EXPECT_NE(OAuthConfiguration::microsoft(kClientID, 1), OAuthConfiguration::microsoft(kClientID, 2));
}

TEST(OAuthConfiguration, UsableClientID) {
    EXPECT_FALSE(OAuthConfiguration::isUsableClientID(std::nullopt));
    EXPECT_TRUE(OAuthConfiguration::isUsableClientID(kClientID));
    // Upper-case digits are accepted and surrounding spaces and tabs ignored, but the hyphens are
    // required: the same 32 digits without them are refused below.
    EXPECT_TRUE(OAuthConfiguration::isUsableClientID(" \t0F3C2A1E-8B7D-4C6A-9E5F-1A2B3C4D5E6F\t "));
    EXPECT_FALSE(OAuthConfiguration::isUsableClientID("00000000-0000-0000-0000-000000000000"));
    EXPECT_FALSE(OAuthConfiguration::isUsableClientID(""));
    EXPECT_FALSE(OAuthConfiguration::isUsableClientID("\n" + kClientID));  // only spaces and tabs are trimmed
    EXPECT_FALSE(OAuthConfiguration::isUsableClientID("0f3c2a1e8b7d4c6a9e5f1a2b3c4d5e6f"));
    EXPECT_FALSE(OAuthConfiguration::isUsableClientID("YOUR-CLIENT-ID"));
    // This build's setting: empty unless configured, and then offered only when usable.
    const auto bundled = OAuthConfiguration::bundledClientID();
    // Checks that the two answers agree, not a fixed value, so the test holds whether or not the
    // build has a client ID configured.
    EXPECT_EQ(OAuthConfiguration::bundledMicrosoft().has_value(),
              OAuthConfiguration::isUsableClientID(bundled));
}

TEST(OAuthConfiguration, AuthorizationURL) {
    // A fixed verifier makes the challenge predictable: S256 is the SHA-256 digest of the verifier
    // in unpadded base64url. The URL carries only the challenge; the verifier itself goes out
    // later in the token request.
    const PKCE pkce("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk");
    const std::string base =
        "https://login.microsoftonline.com/common/oauth2/v2.0/authorize?client_id=" + kClientID +
        "&response_type=code&redirect_uri=http%3A%2F%2Flocalhost%3A53682%2F&response_mode=query"
        "&scope=https%3A%2F%2Foutlook.office.com%2FIMAP.AccessAsUser.All%20https%3A%2F%2Foutlook.office.com%"
        "2FSMTP.Send"
        "%20offline_access%20openid%20profile&state=s%20t&code_challenge=E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM"
        "&code_challenge_method=S256";
    EXPECT_EQ(configuration().authorizationURL(pkce, "s t"), base);
    // A blank hint leaves the parameter out altogether instead of sending it empty. A real one is
    // trimmed, escaped and appended last, so the rest of the URL does not change.
    EXPECT_EQ(configuration().authorizationURL(pkce, "s t", "  "), base);
    EXPECT_EQ(configuration().authorizationURL(pkce, "s t", "\t a+b@example.com "),
              base + "&login_hint=a%2Bb%40example.com");
}

TEST(OAuthConfiguration, TokenAndRefreshRequests) {
    const PKCE pkce("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk");
    // The code contains "&" and "=" on purpose of the check: unescaped, it would split into
    // code=M.C and a second field named 1.
    const OAuthHTTPRequest code = configuration().tokenRequest("M.C&1=2", pkce);
    EXPECT_EQ(code.url, configuration().tokenEndpoint);
    EXPECT_EQ(code.contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(code.body,
              "client_id=" + kClientID +
                  "&grant_type=authorization_code&code=M.C%261%3D2"
                  "&redirect_uri=http%3A%2F%2Flocalhost%3A53682%2F"
                  "&code_verifier=dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"
                  "&scope=https%3A%2F%2Foutlook.office.com%2FIMAP.AccessAsUser.All%20https%3A%2F%2Foutlook"
                  ".office.com%2FSMTP.Send%20offline_access%20openid%20profile");
    const auto fields = code.formFields();
    EXPECT_EQ(fields.at("code"), "M.C&1=2");
    EXPECT_EQ(fields.at("redirect_uri"), "http://localhost:53682/");
    // The six are client_id, grant_type, code, redirect_uri, code_verifier and scope.
    EXPECT_EQ(fields.size(), 6u);

    // A refresh sends no redirect URI. The "+" in the token must go out as %2B, since form readers
    // commonly take a bare plus for a space.
    const OAuthHTTPRequest refresh = configuration().refreshRequest("0.AX+y/z");
    const auto refreshFields = refresh.formFields();
    EXPECT_EQ(refreshFields.at("grant_type"), "refresh_token");
    EXPECT_EQ(refreshFields.at("refresh_token"), "0.AX+y/z");
    EXPECT_EQ(refreshFields.count("redirect_uri"), 0u);
    EXPECT_TRUE(refresh.body.starts_with("client_id=" + kClientID +
                                         "&grant_type=refresh_token&refresh_token=0.AX%2By%2Fz&scope="));
}

TEST(OAuthHTTPRequest, FormEncodingAndReadingBack) {
    EXPECT_EQ(FormEncoding::encode(""), "");
    // Escaping works on UTF-8 bytes, so one accented letter becomes %C3%A9. A space becomes %20,
    // not "+", and the marks "~-._" stay as they are.
    EXPECT_EQ(FormEncoding::encode("a b+c~-._\xC3\xA9/"), "a%20b%2Bc~-._%C3%A9%2F");
    const OAuthHTTPRequest request("https://example.com/token", {{"n a", "v&1"}, {"", ""}, {"x", "y"}});
    // A field with an empty name and value is still written, as a lone "=", but reading the body
    // back drops it.
    EXPECT_EQ(request.body, "n%20a=v%261&=&x=y");
    EXPECT_EQ(request.formFields(), (std::map<std::string, std::string>{{"n a", "v&1"}, {"x", "y"}}));

    OAuthHTTPRequest raw;
    // Reading is lenient. Empty pieces, "c" without "=" and "=d" without a name are dropped;
    // "b==2" splits at the first "=" and keeps "=2"; the bad escape %zz stays literal; the later
    // "a" replaces the earlier one; and the stray byte 0xFF becomes the replacement character
    // U+FFFD.
    raw.body = "a=1&&b==2&c&=d&e=%zz&a=3&f=%C3%A9&g=\xFF";
    EXPECT_EQ(raw.formFields(),
              (std::map<std::string, std::string>{
                  {"a", "3"}, {"b", "=2"}, {"e", "%zz"}, {"f", "\xC3\xA9"}, {"g", "\xEF\xBF\xBD"}}));
    // Equality ignores the content type.
    OAuthHTTPRequest other = request;
    other.contentType = "text/plain";
    EXPECT_EQ(other, request);
}

TEST(OAuthError, Texts) {
    struct Case {
        OAuthError error;
        std::string text;
    };
    // A detail follows the fixed sentence after one space. With an empty detail the sentence
    // stands alone, with no trailing space.
    const Case cases[] = {
        {OAuthError::accessDenied(""), "Access wasn't granted."},
        {OAuthError::reauthorizationRequired("x"),
         "Your Microsoft sign-in has expired or was revoked. Sign in again. x"},
        {OAuthError::misconfigured(""), "Microsoft rejected Corvane's app registration."},
        {OAuthError::temporary("HTTP 503"), "Microsoft sign-in is unavailable right now. HTTP 503"},
        {OAuthError::invalidCallback("The state didn't match."),
         "The sign-in response couldn't be verified. The state didn't match."},
        {OAuthError::notConfigured(), "Microsoft sign-in isn't set up in this build of Corvane."},
        {OAuthError::cancelled(), "Sign-in was cancelled."},
    };
    for (const Case& c : cases) EXPECT_EQ(c.error.errorDescription(), c.text);
}

TEST(OAuthCallback, Redirects) {
    // The result is either the decoded code or the error. Descriptions are cut to their first
    // sentence, so "More text." disappears. A misconfigured redirect joins the error name and the
    // description with ". ", which stays at the end when there is no description.
    struct Case {
        std::string url;
        std::expected<std::string, OAuthError> result;
    };
    // The comparison is exact: "Ab-_cdX", with one extra character, is refused.
    const std::string state = "Ab-_cd";
    // The checks run in a fixed order: error, then state, then code. A URL with no parameters
    // therefore reports the state, not the missing code. The first of repeated parameters counts:
    // "code=abc" beats the later "code=other", and a bare "state" in front spoils a matching one
    // after it.
    const Case cases[] = {
        {"http://localhost:53682/?code=M.C1%2B2&state=Ab-_cd", "M.C1+2"},
        {"http://localhost:53682/?state=Ab-_cd&code=abc#frag", "abc"},
        {"http://localhost:53682/?code=abc&state=Ab-_cd&code=other", "abc"},
        // An error wins, whatever the state.
        {"http://localhost/"
         "?error=access_denied&error_description=The%20user%20declined.%20More%20text.%0ASecond",
         std::unexpected(OAuthError::accessDenied("The user declined."))},
        {"http://localhost/?error=consent_required&state=wrong",
         std::unexpected(OAuthError::accessDenied(""))},
        {"http://localhost/?error=server_error&error_description=Down",
         std::unexpected(OAuthError::temporary("Down"))},
        {"http://localhost/?error=invalid_request",
         std::unexpected(OAuthError::misconfigured("invalid_request. "))},
        {"http://localhost/?error=unauthorized_client&error_description=AADSTS700016%3A%20No%20app",
         std::unexpected(OAuthError::misconfigured("unauthorized_client. AADSTS700016: No app"))},
        {"http://localhost/?code=abc&state=Ab-_cdX",
         std::unexpected(OAuthError::invalidCallback("The state didn't match."))},
        {"http://localhost/?code=abc",
         std::unexpected(OAuthError::invalidCallback("The state didn't match."))},
        {"http://localhost/?state&code=abc&state=Ab-_cd",
         std::unexpected(OAuthError::invalidCallback("The state didn't match."))},
        {"http://localhost/?code=&state=Ab-_cd",
         std::unexpected(OAuthError::invalidCallback("No authorization code."))},
        {"http://localhost/?state=Ab-_cd",
         std::unexpected(OAuthError::invalidCallback("No authorization code."))},
        {"http://localhost/", std::unexpected(OAuthError::invalidCallback("The state didn't match."))},
    };
    for (const Case& c : cases) EXPECT_EQ(OAuthCallback::parse(c.url, state), c.result) << c.url;
}

TEST(OAuthCallback, ShortenedDescription) {
    // The cut falls after the first full stop that is followed by a space, or at the first line
    // break if that comes sooner. Text with neither is returned whole.
    EXPECT_EQ(OAuthCallback::shortenedDescription("One. Two. Three"), "One.");
    EXPECT_EQ(OAuthCallback::shortenedDescription("No sentence end"), "No sentence end");
    EXPECT_EQ(OAuthCallback::shortenedDescription("First line.\r\nTrace ID: 1. More"), "First line.");
    // The bytes are U+2028, the line separator. The literal is split in two because "B" is a hex
    // digit and would otherwise be read as part of the \xA8 escape.
    EXPECT_EQ(OAuthCallback::shortenedDescription("A\xE2\x80\xA8"
                                                  "B. C"),
              "A");
    // U+0085, the next-line control character, also ends the line.
    EXPECT_EQ(OAuthCallback::shortenedDescription("A\xC2\x85"
                                                  "B"),
              "A");
    EXPECT_EQ(OAuthCallback::shortenedDescription("Ends with a stop."), "Ends with a stop.");
}

TEST(OAuthTokenResponse, TokenSets) {
    const Date now = at(1'750'000'000);
    // Supplies the refresh token when an answer brings none or an empty one; the access token and
    // the expiry always come from the new answer.
    const OAuthTokenSet previous{OAuthProvider::microsoft, "old-access", "old-refresh", at(1)};
    struct Case {
        std::string body;
        // Lifetimes are held between 60 and 86400 seconds: 30 and -5 become 60, and 200000 becomes
        // 86400. A string counts only if all of it is a number, so "1800" is used while " 1800"
        // and "1800s" fall back to 3600. The same default covers a missing value, "nan" and true.
        std::chrono::seconds lifetime;
        std::string refreshToken;
    };
    const Case cases[] = {
        {R"({"access_token":"a","refresh_token":"r","expires_in":4000})", 4000s, "r"},
        {R"({"access_token":"a","refresh_token":"r","expires_in":30})", 60s, "r"},
        {R"({"access_token":"a","refresh_token":"r","expires_in":200000})", 86400s, "r"},
        {R"({"access_token":"a","refresh_token":"r"})", 3600s, "r"},
        {R"({"access_token":"a","refresh_token":"r","expires_in":"1800"})", 1800s, "r"},
        {R"({"access_token":"a","refresh_token":"r","expires_in":" 1800"})", 3600s, "r"},
        {R"({"access_token":"a","refresh_token":"r","expires_in":"1800s"})", 3600s, "r"},
        {R"({"access_token":"a","refresh_token":"r","expires_in":"nan"})", 3600s, "r"},
        {R"({"access_token":"a","refresh_token":"r","expires_in":-5})", 60s, "r"},
        {R"({"access_token":"a","refresh_token":"r","expires_in":true})", 3600s, "r"},
        // A refresh answer without a refresh token keeps the previous one.
        {R"({"access_token":"a","expires_in":3599})", 3599s, "old-refresh"},
        {R"({"access_token":"a","refresh_token":"","expires_in":3599})", 3599s, "old-refresh"},
    };
    for (const Case& c : cases) {
        const auto set = OAuthTokenResponse::parse(200, c.body, previous, now);
        ASSERT_TRUE(set) << c.body;
        EXPECT_EQ(set->provider, OAuthProvider::microsoft);
        EXPECT_EQ(set->accessToken, "a");
        EXPECT_EQ(set->refreshToken, c.refreshToken) << c.body;
        EXPECT_EQ(set->expiresAt, now + c.lifetime) << c.body;
    }
    // Status 201 is accepted like 200, and fractions survive: 90.5 seconds puts the expiry 90500
    // ms after `now`.
    const auto fractional =
        OAuthTokenResponse::parse(201, R"({"access_token":"a","expires_in":90.5})", previous, now);
    ASSERT_TRUE(fractional);
    EXPECT_EQ(fractional->expiresAt, now + 90500ms);
}

TEST(OAuthTokenResponse, Errors) {
    const Date now = at(1'750'000'000);
    struct Case {
        int status;
        std::string body;
        // Tells whether a previous token set is passed in. Without one, an answer lacking a
        // refresh token is an error, as there is nothing to fall back on.
        bool refreshing;
        OAuthError error;
    };
    // A known error name outweighs the status: invalid_grant asks for a new sign-in even with HTTP
    // 200. For a misconfigured registration the description replaces the name, which is used only
    // when no description came; invalid_grant without one leaves the detail empty. Values that are
    // not strings are ignored, so error 7 counts for nothing while its description "Busy" still
    // replaces "HTTP 500".
    const Case cases[] = {
        {200, R"({"access_token":"a","expires_in":3600})", false,
         OAuthError::misconfigured("No refresh token was returned (is offline_access granted?).")},
        {200, R"({"refresh_token":"r"})", true, OAuthError::temporary("HTTP 200")},
        {204, R"({"access_token":""})", true, OAuthError::temporary("HTTP 204")},
        {200, R"({})", true, OAuthError::temporary("HTTP 200")},
        {200, R"({"error":"invalid_grant"})", true, OAuthError::reauthorizationRequired("")},
        {503, "Service Unavailable", true, OAuthError::temporary("HTTP 503")},
        {502, "[1,2]", true, OAuthError::temporary("HTTP 502")},
        {0, "", true, OAuthError::temporary("HTTP 0")},
        {400,
         R"({"error":"invalid_grant","error_description":"AADSTS70008: The refresh token has expired. Trace.\r\nCorrelation"})",
         true, OAuthError::reauthorizationRequired("AADSTS70008: The refresh token has expired.")},
        {400, R"({"error":"interaction_required","error_description":"MFA"})", true,
         OAuthError::reauthorizationRequired("MFA")},
        {400, R"({"error":"login_required"})", true, OAuthError::reauthorizationRequired("")},
        {401, R"({"error":"invalid_client"})", true, OAuthError::misconfigured("invalid_client")},
        {400, R"({"error":"invalid_scope","error_description":"Bad scope"})", true,
         OAuthError::misconfigured("Bad scope")},
        {400, R"({"error":"unsupported_grant_type"})", true,
         OAuthError::misconfigured("unsupported_grant_type")},
        {403, R"({"error":"access_denied","error_description":"No"})", true, OAuthError::accessDenied("No")},
        {500, R"({"error":"temporarily_unavailable"})", true, OAuthError::temporary("HTTP 500")},
        {500, R"({"error":7,"error_description":"Busy"})", true, OAuthError::temporary("Busy")},
        {400, R"({"error":"invalid_grant","error_description":5})", true,
         OAuthError::reauthorizationRequired("")},
    };
    const OAuthTokenSet previous{OAuthProvider::microsoft, "x", "y", at(1)};
    for (const Case& c : cases) {
        const auto result = OAuthTokenResponse::parse(
            c.status, c.body, c.refreshing ? std::optional(previous) : std::nullopt, now);
        // Must be an ASSERT: calling error() on a result that holds a value is undefined
        // behaviour.
        ASSERT_FALSE(result) << c.body;
        EXPECT_EQ(result.error(), c.error) << c.body;
    }
}
