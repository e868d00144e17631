#include "Support/URLComponents.h"

#include "Support/Text.h"

namespace corvane {
namespace {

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
    for (std::size_t k = 0; k < s.size(); ++k) {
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

bool isPathByte(unsigned char c) { return isUnreserved(c) || isSubDelim(c) || c == ':' || c == '@' || c == '/'; }
bool isQueryByte(unsigned char c) { return isPathByte(c) || c == '?'; }
bool isUserByte(unsigned char c) { return isUnreserved(c) || isSubDelim(c); }
bool isPasswordByte(unsigned char c) { return isUnreserved(c) || isSubDelim(c) || c == ':'; }
bool isRegNameByte(unsigned char c) { return isUnreserved(c) || isSubDelim(c); }
bool isIPLiteralByte(unsigned char c) { return isHex(c) || c == ':' || c == '.' || isUnreserved(c) || isSubDelim(c); }

std::string decodedOrAsWritten(std::string_view s) {
    if (s.find('%') == std::string_view::npos) return std::string(s);
    return text::percentDecodedOrAsWritten(s);
}

}  // namespace

std::optional<URLComponents> URLComponents::parse(std::string_view text) {
    URLComponents url;
    // Offsets of views into `text`.
    const auto at = [&](std::string_view part) {
        return Range{static_cast<std::size_t>(part.data() - text.data()), part.size(), true};
    };
    std::string_view rest = text;

    // Scheme: letters first, then letters, digits, "+", "-" and "."; only when a ":" comes
    // before any "/", "?" or "#".
    const std::size_t colon = rest.find(':');
    const std::size_t delimiter = rest.find_first_of("/?#");
    if (colon != std::string_view::npos && (delimiter == std::string_view::npos || colon < delimiter)) {
        const std::string_view scheme = rest.substr(0, colon);
        if (scheme.empty() || !isAlpha(static_cast<unsigned char>(scheme[0]))) return std::nullopt;
        for (const char c : scheme) {
            const auto b = static_cast<unsigned char>(c);
            if (!isAlpha(b) && !isDigit(b) && c != '+' && c != '-' && c != '.') return std::nullopt;
        }
        url.scheme_ = at(scheme);
        rest.remove_prefix(colon + 1);
    }

    if (const std::size_t hash = rest.find('#'); hash != std::string_view::npos) {
        const std::string_view fragment = rest.substr(hash + 1);
        if (!validComponent(fragment, isQueryByte)) return std::nullopt;
        url.fragment_ = at(fragment);
        rest = rest.substr(0, hash);
    }
    if (const std::size_t question = rest.find('?'); question != std::string_view::npos) {
        const std::string_view query = rest.substr(question + 1);
        if (!validComponent(query, isQueryByte)) return std::nullopt;
        url.query_ = at(query);
        rest = rest.substr(0, question);
    }

    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        const std::size_t slash = rest.find('/');
        std::string_view authority = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? rest.substr(rest.size()) : rest.substr(slash);

        if (const std::size_t atSign = authority.rfind('@'); atSign != std::string_view::npos) {
            const std::string_view userinfo = authority.substr(0, atSign);
            authority.remove_prefix(atSign + 1);
            const std::size_t split = userinfo.find(':');
            const std::string_view user = userinfo.substr(0, split);
            if (!validComponent(user, isUserByte)) return std::nullopt;
            url.user_ = at(user);
            if (split != std::string_view::npos && !validComponent(userinfo.substr(split + 1), isPasswordByte))
                return std::nullopt;
        }
        std::string_view host = authority;
        std::optional<std::string_view> port;
        if (authority.starts_with('[')) {
            const std::size_t close = authority.find(']');
            if (close == std::string_view::npos) return std::nullopt;
            host = authority.substr(0, close + 1);
            const std::string_view inside = host.substr(1, host.size() - 2);
            if (inside.empty()) return std::nullopt;
            for (const char c : inside)
                if (!isIPLiteralByte(static_cast<unsigned char>(c))) return std::nullopt;
            const std::string_view after = authority.substr(close + 1);
            if (!after.empty()) {
                if (after[0] != ':') return std::nullopt;
                port = after.substr(1);
            }
        } else {
            if (const std::size_t portColon = authority.rfind(':'); portColon != std::string_view::npos) {
                host = authority.substr(0, portColon);
                port = authority.substr(portColon + 1);
            }
            if (!validComponent(host, isRegNameByte)) return std::nullopt;
        }
        if (port) {
            for (const char c : *port)
                if (!isDigit(static_cast<unsigned char>(c))) return std::nullopt;
        }
        url.host_ = at(host);
    } else if (!url.scheme_.present) {
        // A relative path's first segment may not hold a ":" (it would read as a scheme).
        const std::string_view first = rest.substr(0, rest.find('/'));
        if (first.find(':') != std::string_view::npos) return std::nullopt;
    }
    if (!validComponent(rest, isPathByte)) return std::nullopt;
    url.path_ = at(rest);
    url.text_ = std::string(text);
    return url;
}

std::optional<std::string> URLComponents::user() const {
    const auto raw = percentEncodedUser();
    if (!raw) return std::nullopt;
    return decodedOrAsWritten(*raw);
}

std::optional<std::string> URLComponents::host() const {
    const auto raw = percentEncodedHost();
    if (!raw) return std::nullopt;
    return decodedOrAsWritten(*raw);
}

std::optional<std::vector<URLComponents::QueryItem>> URLComponents::percentEncodedQueryItems() const {
    const auto query = percentEncodedQuery();
    if (!query) return std::nullopt;
    std::vector<QueryItem> items;
    if (query->empty()) return items;
    std::string_view rest = *query;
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
        item.name = decodedOrAsWritten(item.name);
        if (item.value && item.value->find('%') != std::string::npos) item.value = text::percentDecoded(*item.value);
    }
    return items;
}

void URLComponents::setPercentEncodedQueryItems(const std::vector<QueryItem>& items) {
    // Everything before the query stays; the fragment follows the new query.
    const std::size_t queryStart = query_.present ? query_.begin - 1 : (fragment_.present ? fragment_.begin - 1 : text_.size());
    const std::string fragment = fragment_.present ? "#" + std::string(*view(fragment_)) : std::string();
    text_.resize(queryStart);
    if (items.empty()) {
        query_ = Range{};
    } else {
        text_ += '?';
        const std::size_t begin = text_.size();
        for (std::size_t k = 0; k < items.size(); ++k) {
            if (k > 0) text_ += '&';
            text_ += items[k].name;
            if (items[k].value) {
                text_ += '=';
                text_ += *items[k].value;
            }
        }
        query_ = Range{begin, text_.size() - begin, true};
    }
    if (fragment_.present) {
        fragment_.begin = text_.size() + 1;
        text_ += fragment;
    }
}

}  // namespace corvane
