#pragma once
// One entry of a List-Unsubscribe header read as a URL by the shared URLComponents parser, and
// more strictly: any character RFC 3986 does not allow (a space, a quote, non-ASCII text, a
// malformed "%" escape) makes the whole text no URL, and so does a relative reference. Keeps the
// pieces the unsubscribe choice needs: scheme, user-info, host, path and query.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace corvane {

struct UnsubscribeURL {
    std::string text;                  // the URL as written
    std::string scheme;                // as written
    bool userInfo = false;             // a user (and password) part stands before the host
    std::optional<std::string> host;   // percent-decoded; absent without an authority or when empty
    std::string path;                  // as written (percent escapes kept)
    std::optional<std::string> query;  // as written, without the "?"

    // nullopt unless the text is one absolute URL (scheme ":" ...).
    static std::optional<UnsubscribeURL> parse(std::string_view text);

    // The path with percent escapes decoded, or as written when that fails.
    std::string decodedPath() const;
    // The query split at "&", each item at its first "=" into a name and a value (absent without
    // "="), both percent-decoded (as written when that fails); "+" stays "+".
    std::vector<std::pair<std::string, std::optional<std::string>>> queryItems() const;

    friend bool operator==(const UnsubscribeURL&, const UnsubscribeURL&) = default;
};

}  // namespace corvane
