/*
 * Finds the link in a mail that signs the reader in, and reports anchors whose visible text names
 * another domain than their target. Both jobs start from the same anchor scan, so the cap on
 * anchors bounds both. The search for a link needs two signs at once: an address with a sign-in
 * marker, and wording in the anchor, the subject or the text just before the address. HTML is
 * tried first and the plain text only when no anchor qualifies. Nothing is kept between calls.
 */
#include "Codes/SignInLink.h"

#include <algorithm>
#include <array>

#include "Codes/NormalizedLink.h"
#include "Codes/OneTimeCode.h"
#include "MIME/HTMLText.h"
#include "Support/HashCombine.h"
#include "Support/Text.h"
#include "Trust/HTMLTagScanner.h"
#include "Trust/LinkTextReader.h"
#include "Trust/PrivacyShield.h"
#include "Trust/RegistrableDomain.h"
#include "Trust/TagEndIndex.h"

namespace corvane {

namespace {

// These are matched as substrings of folded text, so an entry must be in folded form to be found:
// lower case and, as in "bestatigen" or "giris yap", without accents.
constexpr std::array<std::string_view, 32> phrases{
    "sign in", "sign-in", "signin", "log in", "log-in", "login", "magic link", "verify your email",
    "verify email", "confirm your email", "confirm email", "verify your account", "confirm your account",
    "anmelden", "einloggen", "bestatigen", "connexion", "se connecter", "iniciar sesion", "acceder", "accedi",
    "inloggen", "logga in", "ログイン", "登录", "登入", "로그인", "войти", "вход", "giris yap", "تسجيل الدخول",
    "लॉग इन"};

// Compared with a lower-cased path and query, so entries must be lower case. "verification" needs
// its own entry because it does not contain "verify".
constexpr std::array<std::string_view, 14> urlMarkers{"login", "signin", "sign-in",      "sign_in", "magic",
                                                      "verify", "verification", "confirm", "auth",   "token",
                                                      "session", "passwordless", "one-time", "otp"};

// Anchors past this number are seen neither by find, which then goes on to the plain text, nor by
// hostsByDomain.
constexpr std::size_t maxCandidates = 200;

// A scheme may be written in any case, so "HTTPS" passes; an address without a scheme, such as a
// relative one, gives nothing.
std::optional<URLComponents> secureURL(std::string_view text) {
    std::optional<URLComponents> url = URLComponents::parse(text);
    if (!url || !url->scheme() || text::asciiLowercased(*url->scheme()) != "https") return std::nullopt;
    return url;
}

// Closing brackets and punctuation do not stop an address here, since they may occur inside one;
// find strips them from its end instead.
bool isPlainTextStop(char32_t c) {
    return c == '<' || c == '>' || c == '"' || c == '\'' || text::isWhitespaceOrNewline(c);
}

}  // namespace

bool SignInLink::containsSignInPhrase(std::string_view folded) {
    return std::any_of(phrases.begin(), phrases.end(),
                       [&](std::string_view p) { return folded.find(p) != std::string_view::npos; });
}

bool SignInLink::looksLikeSignInURL(const URLComponents& url) {
    std::string tested(url.percentEncodedPath());
    // The separator is added even without a query, so no marker can form across the join: path
    // "/log" with query "in=1" is tested as "/log?in=1" and does not match "login". The host takes
    // no part in the test.
    tested += '?';
    if (const auto query = url.percentEncodedQuery()) tested += *query;
    tested = text::lowercased(tested);
    // The exclusions come before the markers, so "/unsubscribe?token=1" is refused although it
    // holds "token".
    if (tested.find("unsubscribe") != std::string::npos || tested.find("preferences") != std::string::npos)
        return false;
    return std::any_of(urlMarkers.begin(), urlMarkers.end(),
                       [&](std::string_view m) { return tested.find(m) != std::string::npos; });
}

std::vector<SignInLink::Candidate> SignInLink::candidates(std::string_view html) {
    std::vector<Candidate> out;
    PrivacyShield::LinkTextReader reader(html);
    // Once one "<a" finds no ">", every later one would scan to the end again.
    TagEndIndex tagEnds(html);
    std::size_t i = 0;
    while (i < html.size() && out.size() < maxCandidates) {
        if (html[i] != '<' || i + 2 >= html.size() || !PrivacyShield::tagNameMatches(html, i + 1, "a")) {
            ++i;
            continue;
        }
        // The result is the index of the closing ">". For "<a href=x>" at 0 it is 9, so the tag
        // passed on is 10 bytes long and the visible text starts at 10.
        const std::optional<std::size_t> close = tagEnds.tagEnd(i + 1);
        if (!close) {
            ++i;
            continue;
        }
        const auto attributes = PrivacyShield::Attribute::parse(html.substr(i, *close - i + 1));
        if (const PrivacyShield::Attribute* href = PrivacyShield::firstAttribute(attributes, "href")) {
            const std::string target = HTMLText::decodeEntities(href->value);
            out.push_back({std::string(text::trimWhitespaceAndNewlines(target)), reader.text(*close + 1)});
        }
        // Scanning resumes right after the opening tag, not after the anchor's text, so an anchor
        // opened inside another is still found.
        i = *close + 1;
    }
    return out;
}

std::optional<SignInLink> SignInLink::find(std::string_view subject, std::string_view body,
                                           std::optional<std::string_view> html) {
    const bool subjectHasPhrase = containsSignInPhrase(OneTimeCode::fold(subject));
    if (html) {
        for (const Candidate& anchor : candidates(*html)) {
            const std::optional<URLComponents> url = secureURL(anchor.href);
            if (!url || !looksLikeSignInURL(*url)) continue;
            const std::string folded = OneTimeCode::fold(anchor.text);
            // The anchor's own words are enough. Otherwise a subject with a phrase vouches for a
            // short text: with the subject "Log in to Shop", a button "Continue" qualifies, as
            // does an anchor with no text, but a text of 60 characters does not.
            const bool qualifies = containsSignInPhrase(folded) ||
                                   (subjectHasPhrase && text::characterCount(anchor.text) < 60 &&
                                    folded.find("unsubscribe") == std::string::npos);
            if (!qualifies) continue;
            const std::string_view label = text::trimWhitespaceAndNewlines(anchor.text);
            return SignInLink{*url, label.empty() ? std::nullopt : std::optional<std::string>(label)};
        }
    }

    const MailCharacters t(leadingCharacters(body, 4000));
    // Lowering only ASCII letters keeps byte offsets the same, so an offset found here is valid in
    // the original text, from which the address is cut with its case intact.
    const std::string lowered = text::asciiLowercased(t.text());
    std::size_t from = 0;
    while (true) {
        const std::size_t found = lowered.find("https://", from);
        if (found == std::string::npos) break;
        const std::size_t startPos = t.positionOfOffset(found);
        if (startPos == MailCharacters::npos) {
            from = found + 1;
            continue;
        }
        std::size_t endPos = startPos;
        while (endPos < t.size() && !isPlainTextStop(t.first(endPos))) ++endPos;
        // The address starts with "h", which is no stop, so this lies beyond the match and the
        // loop moves forward on every path that continues below.
        from = t.offset(endPos);
        std::string_view address = t.slice(startPos, endPos);
        while (!address.empty() && std::string_view(".,;:!?)]").find(address.back()) != std::string_view::npos)
            address.remove_suffix(1);
        const std::optional<URLComponents> url = URLComponents::parse(address);
        if (!url || !looksLikeSignInURL(*url)) continue;
        if (!subjectHasPhrase) {
            // Without a phrase in the subject, the 160 characters before the address must hold
            // one. The address itself is left out, or its own "login" would count. A start at 200
            // gives 40 to 200, and a start below 160 begins at 0.
            const std::size_t contextStart = startPos >= 160 ? startPos - 160 : 0;
            if (!containsSignInPhrase(OneTimeCode::fold(t.slice(contextStart, startPos)))) continue;
        }
        return SignInLink{*url, std::nullopt};
    }
    return std::nullopt;
}

std::unordered_map<std::string, LinkMismatch> SignInLink::hostsByDomain(std::string_view html) {
    std::unordered_map<std::string, LinkMismatch> out;
    for (const Candidate& anchor : candidates(html)) {
        const std::optional<URLComponents> url = URLComponents::parse(text::trimWhitespace(anchor.href));
        if (!url) continue;
        const std::optional<std::string> host = url->host();
        if (!host) continue;
        const std::string actualHost = text::lowercased(*host);
        const std::optional<std::string> shownHost = PrivacyShield::host(anchor.text);
        if (!shownHost) continue;
        // A tracker's host differs from the shown one by design, so it would be reported as a
        // mismatch on ordinary newsletters.
        if (PrivacyShield::hostMatches(actualHost, PrivacyShield::clickTrackerHosts())) continue;
        std::string shown = PrivacyShield::registrableDomain(*shownHost);
        std::string actual = PrivacyShield::registrableDomain(actualHost);
        if (shown == actual) continue;
        out[normalizedLinkComponents(anchor.href)] = LinkMismatch{std::move(shown), std::move(actual)};
    }
    return out;
}

}  // namespace corvane

std::size_t std::hash<corvane::SignInLink>::operator()(const corvane::SignInLink& value) const noexcept {
    std::size_t seed = std::hash<std::string>{}(value.url.string());
    // Mixing in whether a label is present keeps an absent label and an empty one from feeding the
    // same input to the hash.
    corvane::hashCombine(seed, value.label ? 1 : 0);
    if (value.label) corvane::hashCombine(seed, std::hash<std::string>{}(*value.label));
    return seed;
}
