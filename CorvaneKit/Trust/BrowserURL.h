#pragma once
// An address in message HTML read the way a browser reads it before it loads an image: by the
// WHATWG URL rules, which are looser than RFC 3986. The browser trims controls and spaces from
// both ends and drops every tab and line break inside (so "h&#10;ttps://" still says https), takes
// "\" for "/" in http and https addresses, skips any run of slashes after the scheme (so
// "https:host/p.gif" and "https:\\host\p.png" reach host), reads "//host" and "\\host" against
// the page's scheme, and percent-decodes and IDNA-maps the host. The privacy shield judges image
// sources by this reading besides its own.
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

struct BrowserURL {
    // "http://" or "https://", the authority as written, then the rest with "\" as "/" before the
    // query; lower-cased, for matching tracker paths.
    std::string text;
    // Lower-cased, percent-decoded and in its ASCII (IDNA) form, without user, port and trailing
    // dot; never empty.
    std::string host;

    // The web address a browser loads for an attribute value (character references already
    // resolved); nothing for other schemes (data:, cid:), for relative references, and for values
    // a browser would not load (an empty or malformed host, a bad port).
    static std::optional<BrowserURL> read(std::string_view value);

    friend bool operator==(const BrowserURL&, const BrowserURL&) = default;
};

}  // namespace corvane
