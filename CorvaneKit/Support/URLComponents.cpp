/*
 * Reads a URL text into its components without decoding them, and writes the same text back from
 * what was kept. parse narrows one view step by step: the scheme comes off the front, then the
 * fragment and the query off the end, then the authority, and what remains is the path. A part
 * that breaks its rule ends the parse with nothing, so a half-filled object never gets out.
 * Delimiters are not stored. An optional that is present but empty records that its delimiter was
 * there, and string() relies on this to put it back. Decoding happens in the getters, on copies.
 */
#include "Support/URLComponents.h"

#include "Support/Text.h"

namespace corvane {
namespace {

// These tests compare with ASCII ranges rather than calling the C library, so the process locale
// has no effect on what parses.
constexpr bool isAlpha(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
constexpr bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }
constexpr bool isHex(unsigned char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
constexpr bool isUnreserved(unsigned char c) {
    return isAlpha(c) || isDigit(c) || c == '-' || c == '.' || c == '_' || c == '~';
}
constexpr bool isSubDelim(unsigned char c) {
    switch (c) {
        case '!': case '$': case '&': case '\'': case '(': case ')':
        case '*': case '+': case ',': case ';': case '=':
            return true;
        default:
            return false;
    }
}

// Every byte is allowed by `allowed`, an escape of two hex digits, or (from RFC 3987) a byte
// beyond ASCII.
template <class Allowed>
bool validComponent(std::string_view s, Allowed allowed) {
    // "%4" fails because fewer than two characters follow the "%", and "%4G" because "G" is no hex
    // digit. "%41" passes and k skips its digits. No caller's byte set contains "%", so a bare one
    // is refused everywhere this check is used.
    for (std::size_t k = 0; k < s.size(); ++k) {
        // Plain char may be signed. Without the cast a byte beyond ASCII could be negative, count
        // as below 0x80 and be refused by `allowed`.
        const auto c = static_cast<unsigned char>(s[k]);
        if (c == '%') {
            if (k + 2 >= s.size()) return false;
            if (!isHex(static_cast<unsigned char>(s[k + 1])) || !isHex(static_cast<unsigned char>(s[k + 2])))
                return false;
            k += 2;
        } else if (c < 0x80 && !allowed(c)) {
            return false;
        }
    }
    return true;
}

// The sets build on each other: a path takes "/", ":" and "@" as plain text, and a query or
// fragment takes "?" as well. None takes "#", so a second "#" in a text makes its fragment
// invalid.
bool isPathByte(unsigned char c) { return isUnreserved(c) || isSubDelim(c) || c == ':' || c == '@' || c == '/'; }
bool isQueryByte(unsigned char c) { return isPathByte(c) || c == '?'; }
// A user may not hold ":" but a password may, because the userinfo is split at its first ":" and
// later ones belong to the password.
bool isUserByte(unsigned char c) { return isUnreserved(c) || isSubDelim(c); }
bool isPasswordByte(unsigned char c) { return isUnreserved(c) || isSubDelim(c) || c == ':'; }
bool isRegNameByte(unsigned char c) { return isUnreserved(c) || isSubDelim(c); }
bool isIPLiteralByte(unsigned char c) { return isHex(c) || c == ':' || c == '.' || c == 'v' || c == 'V' || isUnreserved(c) || isSubDelim(c); }

// For names and hosts, which must give some text: escapes that do not decode leave the text as it
// stands.
std::string decodedOrAsWritten(std::string_view s) { return text::percentDecodedOrAsWritten(s); }

}  // namespace

std::optional<URLComponents> URLComponents::parse(std::string_view text) {
    URLComponents url;
    std::string_view rest = text;

    // Scheme: letters first, then letters, digits, "+", "-" and "."; only when a ":" comes
    // before any "/", "?" or "#".
    const std::size_t colon = rest.find(':');
    const std::size_t delimiter = rest.find_first_of("/?#");
    // In "a/b:c" the "/" comes first, so there is no scheme and the whole text is a path. In
    // "1a:b" the ":" comes first, so "1a" has to be a scheme, and the parse fails on its leading
    // digit instead of falling back to a path.
    if (colon != std::string_view::npos && (delimiter == std::string_view::npos || colon < delimiter)) {
        const std::string_view scheme = rest.substr(0, colon);
        if (scheme.empty() || !isAlpha(static_cast<unsigned char>(scheme[0]))) return std::nullopt;
        for (const char c : scheme) {
            const auto b = static_cast<unsigned char>(c);
            if (!isAlpha(b) && !isDigit(b) && c != '+' && c != '-' && c != '.') return std::nullopt;
        }
        url.scheme_ = std::string(scheme);
        rest.remove_prefix(colon + 1);
    }

    // The fragment goes first because it may itself hold "?" and "/": "a#b?c" has the fragment
    // "b?c" and no query.
    if (const std::size_t hash = rest.find('#'); hash != std::string_view::npos) {
        const std::string_view fragment = rest.substr(hash + 1);
        if (!validComponent(fragment, isQueryByte)) return std::nullopt;
        url.fragment_ = std::string(fragment);
        rest = rest.substr(0, hash);
    }
    // Taken off before the authority is looked for, so that in "//host?x=/y" the "/" of the query
    // does not end the host.
    if (const std::size_t question = rest.find('?'); question != std::string_view::npos) {
        const std::string_view query = rest.substr(question + 1);
        if (!validComponent(query, isQueryByte)) return std::nullopt;
        url.query_ = std::string(query);
        rest = rest.substr(0, question);
    }

    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        const std::size_t slash = rest.find('/');
        std::string_view authority = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);

        // The last "@" ends the userinfo, so "a@b@host" gives the user "a@b", which fails because
        // a user may not hold "@".
        if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
            const std::string_view userinfo = authority.substr(0, at);
            authority.remove_prefix(at + 1);
            const std::size_t split = userinfo.find(':');
            const std::string_view user = userinfo.substr(0, split);
            if (!validComponent(user, isUserByte)) return std::nullopt;
            url.user_ = std::string(user);
            if (split != std::string_view::npos) {
                const std::string_view password = userinfo.substr(split + 1);
                if (!validComponent(password, isPasswordByte)) return std::nullopt;
                url.password_ = std::string(password);
            }
        }
        std::string_view host = authority;
        std::optional<std::string_view> port;
        if (authority.starts_with('[')) {
            const std::size_t close = authority.find(']');
            if (close == std::string_view::npos) return std::nullopt;
            host = authority.substr(0, close + 1);
            // The host has at least its two brackets here, so the subtraction cannot go below
            // zero.
            const std::string_view inside = host.substr(1, host.size() - 2);
            if (inside.empty()) return std::nullopt;
            // Checked without validComponent, so "%" and bytes beyond ASCII are refused between
            // brackets.
            for (const char c : inside)
                if (!isIPLiteralByte(static_cast<unsigned char>(c))) return std::nullopt;
            // Only a port may follow the bracket: "[::1]:80" gives the host "[::1]" and the port
            // "80", while "[::1]x" fails.
            const std::string_view after = authority.substr(close + 1);
            if (!after.empty()) {
                if (after[0] != ':') return std::nullopt;
                port = after.substr(1);
            }
        } else {
            // A name without brackets cannot hold ":", so "a:b:80" gives the host "a:b" and is
            // refused by the check below.
            if (const std::size_t portColon = authority.rfind(':'); portColon != std::string_view::npos) {
                host = authority.substr(0, portColon);
                port = authority.substr(portColon + 1);
            }
            if (!validComponent(host, isRegNameByte)) return std::nullopt;
        }
        // The port stays text and no number is made of it, so "host:" and "host:0080" are both
        // written back as they came.
        if (port) {
            for (const char c : *port)
                if (!isDigit(static_cast<unsigned char>(c))) return std::nullopt;
            url.port_ = std::string(*port);
        }
        url.host_ = std::string(host);
    } else if (!url.scheme_) {
        // A relative path's first segment may not hold a ":" (it would read as a scheme).
        const std::string_view first = rest.substr(0, rest.find('/'));
        if (first.find(':') != std::string_view::npos) return std::nullopt;
    }
    if (!validComponent(rest, isPathByte)) return std::nullopt;
    url.path_ = std::string(rest);
    return url;
}

std::optional<std::string> URLComponents::user() const {
    if (!user_) return std::nullopt;
    return decodedOrAsWritten(*user_);
}

std::optional<std::string> URLComponents::host() const {
    if (!host_) return std::nullopt;
    return decodedOrAsWritten(*host_);
}

std::optional<std::vector<URLComponents::QueryItem>> URLComponents::percentEncodedQueryItems() const {
    if (!query_) return std::nullopt;
    std::vector<QueryItem> items;
    // A bare "?" gives an empty list, where the loop would give one item with an empty name.
    if (query_->empty()) return items;
    std::string_view rest = *query_;
    // The last piece is handled before the loop ends, so "a=1&&b&" gives four items: "a" with "1",
    // an empty name, "b" and another empty name, the last three without a value.
    while (true) {
        const std::size_t amp = rest.find('&');
        const std::string_view piece = rest.substr(0, amp);
        QueryItem item;
        if (const std::size_t eq = piece.find('='); eq != std::string_view::npos) {
            item.name = std::string(piece.substr(0, eq));
            item.value = std::string(piece.substr(eq + 1));
        } else {
            item.name = std::string(piece);
        }
        items.push_back(std::move(item));
        if (amp == std::string_view::npos) break;
        rest.remove_prefix(amp + 1);
    }
    return items;
}

std::optional<std::vector<URLComponents::QueryItem>> URLComponents::queryItems() const {
    auto items = percentEncodedQueryItems();
    if (!items) return items;
    for (QueryItem& item : *items) {
        // Decoding has to follow the split: "a%26b=1" is one item named "a&b", and decoding first
        // would cut it in two.
        item.name = decodedOrAsWritten(item.name);
        // An item without "=" and one whose value does not decode both end up without a value
        // here; percentEncodedQueryItems still tells them apart.
        if (item.value) item.value = text::percentDecoded(*item.value);
    }
    return items;
}

// Names and values go in unchanged, so the caller escapes them first: an unescaped "a&b" would be
// read back as two items.
void URLComponents::setPercentEncodedQueryItems(const std::vector<QueryItem>& items) {
    if (items.empty()) {
        query_.reset();
        return;
    }
    std::string query;
    for (const QueryItem& item : items) {
        // The address test covers a first item that adds no text. With an empty name followed by
        // "b" the result is "&b", not "b".
        if (!query.empty() || &item != &items.front()) query += '&';
        query += item.name;
        if (item.value) {
            query += '=';
            query += *item.value;
        }
    }
    query_ = std::move(query);
}

std::string URLComponents::string() const {
    std::string out;
    if (scheme_) {
        out += *scheme_;
        out += ':';
    }
    // User, password and port are written only along with a host, as parse sets them only where it
    // found an authority; a password likewise comes only with a user.
    if (host_) {
        out += "//";
        if (user_) {
            out += *user_;
            if (password_) {
                out += ':';
                out += *password_;
            }
            out += '@';
        }
        out += *host_;
        if (port_) {
            out += ':';
            out += *port_;
        }
    }
    out += path_;
    if (query_) {
        out += '?';
        out += *query_;
    }
    if (fragment_) {
        out += '#';
        out += *fragment_;
    }
    return out;
}

}  // namespace corvane
