#include "Triage/UnsubscribeURL.h"

#include "Support/Text.h"

namespace corvane {

namespace {

bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHex(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool isUnreserved(char c) { return isAlpha(c) || isDigit(c) || c == '-' || c == '.' || c == '_' || c == '~'; }
bool isSubDelim(char c) { return std::string_view("!$&'()*+,;=").find(c) != std::string_view::npos; }

// Every character is allowed by `allowed` or starts a well-formed "%XX" escape.
template <class Allowed>
bool conforms(std::string_view text, Allowed allowed) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%') {
            if (i + 2 >= text.size() || !isHex(text[i + 1]) || !isHex(text[i + 2])) return false;
            i += 2;
        } else if (!allowed(c)) {
            return false;
        }
    }
    return true;
}

bool isPchar(char c) { return isUnreserved(c) || isSubDelim(c) || c == ':' || c == '@'; }

bool validAuthority(std::string_view authority, std::string_view& host) {
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
        const std::string_view userinfo = authority.substr(0, at);
        if (!conforms(userinfo, [](char c) { return isUnreserved(c) || isSubDelim(c) || c == ':'; }))
            return false;
        authority.remove_prefix(at + 1);
    }
    std::string_view port;
    if (authority.starts_with('[')) {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) return false;
        host = authority.substr(0, close + 1);
        const std::string_view inside = host.substr(1, host.size() - 2);
        if (inside.empty()) return false;
        for (const char c : inside)
            if (!(isUnreserved(c) || isSubDelim(c) || c == ':')) return false;
        const std::string_view rest = authority.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':') return false;
            port = rest.substr(1);
        }
    } else {
        const std::size_t colon = authority.find(':');
        host = authority.substr(0, colon);
        if (colon != std::string_view::npos) port = authority.substr(colon + 1);
        if (!conforms(host, [](char c) { return isUnreserved(c) || isSubDelim(c); })) return false;
    }
    for (const char c : port)
        if (!isDigit(c)) return false;
    return true;
}

}  // namespace

std::optional<UnsubscribeURL> UnsubscribeURL::parse(std::string_view text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0 || !isAlpha(text.front())) return std::nullopt;
    for (const char c : text.substr(0, colon))
        if (!(isAlpha(c) || isDigit(c) || c == '+' || c == '-' || c == '.')) return std::nullopt;

    UnsubscribeURL url;
    url.text = std::string(text);
    url.scheme = std::string(text.substr(0, colon));
    std::string_view rest = text.substr(colon + 1);

    std::string_view fragment;
    if (const std::size_t hash = rest.find('#'); hash != std::string_view::npos) {
        fragment = rest.substr(hash + 1);
        rest = rest.substr(0, hash);
    }
    std::optional<std::string_view> query;
    if (const std::size_t question = rest.find('?'); question != std::string_view::npos) {
        query = rest.substr(question + 1);
        rest = rest.substr(0, question);
    }
    const auto queryChar = [](char c) { return isPchar(c) || c == '/' || c == '?'; };
    if (!conforms(fragment, queryChar) || (query && !conforms(*query, queryChar))) return std::nullopt;

    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        const std::size_t slash = rest.find('/');
        const std::string_view authority = rest.substr(0, slash);
        std::string_view host;
        if (!validAuthority(authority, host)) return std::nullopt;
        if (!host.empty()) {
            auto decoded = text::percentDecoded(host);
            if (!decoded) return std::nullopt;
            url.host = std::move(*decoded);
        }
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
    }
    if (!conforms(rest, [](char c) { return isPchar(c) || c == '/'; })) return std::nullopt;
    url.path = std::string(rest);
    if (query) url.query = std::string(*query);
    return url;
}

std::string UnsubscribeURL::decodedPath() const { return text::percentDecodedOrAsWritten(path); }

std::vector<std::pair<std::string, std::optional<std::string>>> UnsubscribeURL::queryItems() const {
    std::vector<std::pair<std::string, std::optional<std::string>>> items;
    if (!query) return items;
    std::string_view rest(*query);
    while (true) {
        const std::size_t amp = rest.find('&');
        const std::string_view item = rest.substr(0, amp);
        const std::size_t equals = item.find('=');
        std::optional<std::string> value;
        if (equals != std::string_view::npos)
            value = text::percentDecodedOrAsWritten(item.substr(equals + 1));
        items.emplace_back(text::percentDecodedOrAsWritten(item.substr(0, equals)), std::move(value));
        if (amp == std::string_view::npos) break;
        rest.remove_prefix(amp + 1);
    }
    return items;
}

}  // namespace corvane
