/*
 * Splits an unsubscribe entry into the parts its callers check, on top of the shared URLComponents
 * parser. parse copies the parts into strings of their own, so the result does not depend on the
 * text passed in. Path and query stay percent-encoded and are decoded when asked for, while the
 * host is decoded at once.
 */
#include "Triage/UnsubscribeURL.h"

#include "Support/Text.h"
#include "Support/URLComponents.h"

namespace corvane {

std::optional<UnsubscribeURL> UnsubscribeURL::parse(std::string_view text) {
    // Stricter than the shared parser: an absolute URL only, in ASCII only (RFC 3986 without the
    // international bytes of RFC 3987), and a host whose escapes decode to UTF-8.
    const auto components = URLComponents::parse(text);
    if (!components || !components->scheme() || !text::isASCII(text)) return std::nullopt;

    UnsubscribeURL url;
    url.text = std::string(text);
    url.scheme = std::string(*components->scheme());
    url.userInfo = components->percentEncodedUser().has_value();
    // An empty host counts as none, so a caller has just one case to test. Having none is no
    // failure here, as a mailto URL has no host.
    if (const auto host = components->percentEncodedHost(); host && !host->empty()) {
        auto decoded = text::percentDecoded(*host);
        if (!decoded) return std::nullopt;
        url.host = std::move(*decoded);
    }
    url.path = std::string(components->percentEncodedPath());
    if (const auto query = components->percentEncodedQuery()) url.query = std::string(*query);
    return url;
}

std::string UnsubscribeURL::decodedPath() const { return text::percentDecodedOrAsWritten(path); }

std::vector<std::pair<std::string, std::optional<std::string>>> UnsubscribeURL::queryItems() const {
    std::vector<std::pair<std::string, std::optional<std::string>>> items;
    // The components are not stored, so the kept text is parsed again.
    const auto components = URLComponents::parse(text);
    if (!components) return items;
    for (auto& item :
         components->percentEncodedQueryItems().value_or(std::vector<URLComponents::QueryItem>{})) {
        std::optional<std::string> value;
        // Decoding comes after the query is split, so an escaped "&" stays inside its value:
        // "subject=a%26b" is one item with the value "a&b". An item without a value stays nullopt,
        // which mailtoMethod tells apart from an empty one.
        if (item.value) value = text::percentDecodedOrAsWritten(*item.value);
        items.emplace_back(text::percentDecodedOrAsWritten(item.name), std::move(value));
    }
    return items;
}

}  // namespace corvane
