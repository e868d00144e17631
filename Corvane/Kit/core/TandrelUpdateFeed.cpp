/*
 * Builds feed addresses from slugs, decodes public keys and decides whether updates can run.
 * resolve settles the URL first and the key second, and the first check that fails supplies the
 * reason. The key is only tested there: a ready set-up carries the URL alone, so code that needs
 * the key bytes calls publicKey itself.
 */
#include "Kit/core/TandrelUpdateFeed.h"

#include "Kit/core/MakerSite.h"
#include "Support/Base64Strict.h"
#include "Support/Text.h"
#include "Support/URLComponents.h"

namespace corvane::TandrelUpdateFeed {

namespace {

// With no dot, slash or percent sign allowed, a slug stays a single path segment and needs no
// escaping.
bool isSlugCharacter(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'; }

const char* const noFeedReason = "No SUFeedURL in Info.plist and no feed URL passed to start(feedURL:).";

}  // namespace

const std::string& defaultBaseURL() {
    static const std::string base = MakerSite::url("/updates/");
    return base;
}

std::optional<std::string> feedURL(std::string_view slug, std::string_view base) {
    if (slug.empty() || slug.front() == '-') return std::nullopt;
    for (const char c : slug)
        if (!isSlugCharacter(c)) return std::nullopt;
    std::string url(base);
    // A base with or without its closing slash gives the same address: slug "abc" below "x" or
    // "x/" becomes "x/abc/appcast.xml".
    if (!url.ends_with('/')) url += '/';
    url.append(slug);
    url += '/';
    url.append(fileName);
    return url;
}

std::optional<std::string> publicKey(std::string_view text) {
    std::optional<std::string> bytes = Base64Strict::decode(text::trimWhitespaceAndNewlines(text));
    if (bytes && bytes->size() != 32) bytes.reset();
    return bytes;
}

UpdaterSetup resolve(const BundleInfo::Dictionary& info, const std::optional<std::string>& explicitURL) {
    std::string url;
    if (explicitURL) {
        // Taken as given: it is not trimmed, and a bad one does not fall back to the dictionary.
        url = *explicitURL;
    } else {
        const std::string* configured = BundleInfo::text(info, BundleInfo::feedURLKey);
        const std::string_view trimmed = configured ? text::trimWhitespaceAndNewlines(*configured) : std::string_view();
        // A missing, blank or unparsable entry counts as no feed; one that parses but is not https
        // gets the next reason, which quotes it.
        if (trimmed.empty() || !URLComponents::parse(trimmed)) return UpdaterSetup::disabled(noFeedReason);
        url = std::string(trimmed);
    }

    const auto components = URLComponents::parse(url);
    // The scheme is lower-cased first, so "HTTPS" passes; an empty host does not.
    const bool https = components && components->scheme() && text::lowercased(*components->scheme()) == "https" &&
                       components->percentEncodedHost() && !components->percentEncodedHost()->empty();
    if (!https) return UpdaterSetup::disabled("Feed URL must be https: " + url);

    const std::string* key = BundleInfo::text(info, BundleInfo::publicKeyKey);
    if (!key) return UpdaterSetup::disabled("No SUPublicEDKey in Info.plist.");
    if (!publicKey(*key)) return UpdaterSetup::disabled("SUPublicEDKey is a placeholder or not a base64 ed25519 public key.");
    return UpdaterSetup::ready(std::move(url));
}

}  // namespace corvane::TandrelUpdateFeed
