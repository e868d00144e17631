#pragma once
// The one URL-components parser of the library: RFC 3986, strict (a text with a character a URL
// may not hold, or a broken "%" escape, does not parse), keeping each component as written so
// that a URL serialises back unchanged apart from what a caller replaced. Bytes beyond ASCII are
// taken where RFC 3987 allows them (international hosts and paths in links), never in the scheme
// or the port.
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
    const std::optional<std::string>& scheme() const { return scheme_; }
    // The user part of the authority, before any ":" and password; absent without one.
    const std::optional<std::string>& percentEncodedUser() const { return user_; }
    // The same with "%" escapes decoded; as written when they do not decode to UTF-8.
    std::optional<std::string> user() const;
    // Absent without an authority; empty for "file:///x". IP literals keep their brackets.
    const std::optional<std::string>& percentEncodedHost() const { return host_; }
    std::optional<std::string> host() const;
    const std::string& percentEncodedPath() const { return path_; }
    // The text after "?" up to any "#"; absent without a "?".
    const std::optional<std::string>& percentEncodedQuery() const { return query_; }
    const std::optional<std::string>& percentEncodedFragment() const { return fragment_; }

    // The query split at "&" and each piece at its first "=", in order, empty pieces kept;
    // absent without a query.
    std::optional<std::vector<QueryItem>> percentEncodedQueryItems() const;
    // The same with names and values decoded (a value that does not decode is absent; a name
    // stays as written).
    std::optional<std::vector<QueryItem>> queryItems() const;
    // Replaces the query by the items joined as written; no items removes the query and its "?".
    void setPercentEncodedQueryItems(const std::vector<QueryItem>& items);

    // The URL as text again.
    std::string string() const;

    friend bool operator==(const URLComponents&, const URLComponents&) = default;

private:
    std::optional<std::string> scheme_;
    std::optional<std::string> user_;
    std::optional<std::string> password_;
    std::optional<std::string> host_;
    std::optional<std::string> port_;
    std::string path_;
    std::optional<std::string> query_;
    std::optional<std::string> fragment_;
};

}  // namespace corvane
