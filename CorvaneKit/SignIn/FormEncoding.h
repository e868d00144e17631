#pragma once
// The percent-encoding of the sign-in requests: every byte but the RFC 3986 unreserved characters
// becomes "%" and two upper-case hex digits (so a space is "%20", never "+"); redirects and
// request bodies are read back with text::percentDecoded ("+" stays "+").
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace corvane::FormEncoding {

std::string encode(std::string_view text);

// One item of a URL query: the name, and the value when the item had an "=".
struct QueryItem {
    std::string name;
    std::optional<std::string> value;
    friend bool operator==(const QueryItem&, const QueryItem&) = default;
};
// The query of a URL (after the first "?", before a "#"), split on "&" and at the first "=" of
// each piece; names and values percent-decoded where they decode, else kept as written. A URL
// without "?" has no items.
std::vector<QueryItem> queryItems(std::string_view url);

}  // namespace corvane::FormEncoding
