#pragma once
// The one URL-components parser of the library: RFC 3986, strict (a text with a character a URL
// may not hold, or a broken "%" escape, does not parse), keeping each component as written so
// that a URL serialises back unchanged apart from what a caller replaced. Bytes beyond ASCII are
// taken where RFC 3987 allows them (international hosts and paths in links), never in the scheme
// or the port.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

class URLComponents {
public:
    struct QueryItem {
        std::string name;
        // Absent for an item without "=".
        std::optional<std::string> value;
        friend bool operator==(const QueryItem&, const QueryItem&) = default;
    };

    // An absolute URL or a relative reference; nothing for a text that is neither.
    static std::optional<URLComponents> parse(std::string_view text);

    // As written (letter case kept); absent for a relative reference.
    std::optional<std::string_view> scheme() const { return view(scheme_); }
    // The user part of the authority, before any ":" and password; absent without one.
    std::optional<std::string_view> percentEncodedUser() const { return view(user_); }
    // The same with "%" escapes decoded; as written when they do not decode to UTF-8.
    std::optional<std::string> user() const;
    // Absent without an authority; empty for "file:///x". IP literals keep their brackets.
    std::optional<std::string_view> percentEncodedHost() const { return view(host_); }
    std::optional<std::string> host() const;
    std::string_view percentEncodedPath() const { return *view(path_); }
    // The text after "?" up to any "#"; absent without a "?".
    std::optional<std::string_view> percentEncodedQuery() const { return view(query_); }
    std::optional<std::string_view> percentEncodedFragment() const { return view(fragment_); }

    // The query split at "&" and each piece at its first "=", in order, empty pieces kept;
    // absent without a query.
    std::optional<std::vector<QueryItem>> percentEncodedQueryItems() const;
    // The same with names and values decoded (a value that does not decode is absent; a name
    // stays as written).
    std::optional<std::vector<QueryItem>> queryItems() const;
    // Replaces the query by the items joined as written; no items removes the query and its "?".
    void setPercentEncodedQueryItems(const std::vector<QueryItem>& items);

    // The URL as text again.
    const std::string& string() const { return text_; }

    friend bool operator==(const URLComponents& a, const URLComponents& b) { return a.text_ == b.text_; }

private:
    // Where a component sits in the text; one string holds them all.
    struct Range {
        std::size_t begin = 0;
        std::size_t length = 0;
        bool present = false;
    };

    std::optional<std::string_view> view(const Range& range) const {
        if (!range.present) return std::nullopt;
        return std::string_view(text_).substr(range.begin, range.length);
    }

    std::string text_;
    Range scheme_;
    Range user_;
    Range host_;
    Range path_{0, 0, true};
    Range query_;
    Range fragment_;
};

}  // namespace corvane
