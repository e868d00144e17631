#include "Trust/BrowserURL.h"

#include <algorithm>

#include "Support/DomainName.h"
#include "Support/Text.h"
#include "Trust/ScanWork.h"

namespace corvane {
namespace {

// What URL parsing trims from both ends: C0 controls and space.
constexpr bool isControlOrSpace(char c) { return static_cast<unsigned char>(c) <= 0x20; }
constexpr bool isTabOrLineBreak(char c) { return c == '\t' || c == '\n' || c == '\r'; }
constexpr bool isSlash(char c) { return c == '/' || c == '\\'; }
constexpr bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
constexpr bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool isSchemeCharacter(char c) {
    return isAsciiLetter(c) || isAsciiDigit(c) || c == '+' || c == '-' || c == '.';
}

// Characters no domain may hold once decoded; a browser refuses such a host.
constexpr bool isForbiddenInHost(char c) {
    constexpr std::string_view kForbidden = "#%/:<>?@[\\]^|";
    return isControlOrSpace(c) || c == '\x7F' || kForbidden.find(c) != std::string_view::npos;
}

// The host as a browser keeps it: an IPv6 literal lower-cased; a name percent-decoded, mapped to
// its ASCII form, lower-cased and without its trailing dot. Nothing when the browser refuses it.
std::optional<std::string> webHost(std::string_view written) {
    if (written.starts_with('[')) return text::asciiLowercased(written);
    const std::string decoded = text::percentDecodedKeepingBadEscapes(written);
    if (!text::isValidUtf8(decoded)) return std::nullopt;
    const auto ascii = DomainName::asciiForm(decoded);
    if (!ascii) return std::nullopt;
    std::string host = text::asciiLowercased(*ascii);
    if (std::any_of(host.begin(), host.end(), isForbiddenInHost)) return std::nullopt;
    if (host.ends_with('.')) host.pop_back();
    if (host.empty()) return std::nullopt;
    return host;
}

}  // namespace

std::optional<BrowserURL> BrowserURL::read(std::string_view value) {
    ScanWork::add(value.size());
    while (!value.empty() && isControlOrSpace(value.front())) value.remove_prefix(1);
    while (!value.empty() && isControlOrSpace(value.back())) value.remove_suffix(1);
    std::string input;
    input.reserve(value.size());
    for (const char c : value)
        if (!isTabOrLineBreak(c)) input.push_back(c);

    std::string_view rest = input;
    // Without a scheme only the scheme-relative form ("//", "\\" in any mix) reaches the web; the
    // page's own scheme then counts as https.
    std::string_view scheme = "https";
    std::size_t k = 0;
    if (!rest.empty() && isAsciiLetter(rest[0]))
        while (k < rest.size() && isSchemeCharacter(rest[k])) ++k;
    if (k > 0 && k < rest.size() && rest[k] == ':') {
        const std::string written = text::asciiLowercased(rest.substr(0, k));
        if (written == "http")
            scheme = "http";
        else if (written != "https")
            return std::nullopt;
        rest.remove_prefix(k + 1);
    } else if (rest.size() < 2 || !isSlash(rest[0]) || !isSlash(rest[1])) {
        return std::nullopt;
    }
    // Any run of slashes of either kind comes before the authority, even none.
    const std::size_t authorityStart = rest.find_first_not_of("/\\");
    if (authorityStart == std::string_view::npos) return std::nullopt;
    rest.remove_prefix(authorityStart);
    const std::size_t authorityEnd = std::min(rest.find_first_of("/\\?#"), rest.size());
    const std::string_view authority = rest.substr(0, authorityEnd);
    const std::string_view tail = rest.substr(authorityEnd);

    std::string_view hostAndPort = authority;
    if (const std::size_t at = hostAndPort.rfind('@'); at != std::string_view::npos)
        hostAndPort.remove_prefix(at + 1);
    std::string_view host = hostAndPort;
    std::string_view port;
    if (hostAndPort.starts_with('[')) {
        const std::size_t close = hostAndPort.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        host = hostAndPort.substr(0, close + 1);
        const std::string_view after = hostAndPort.substr(close + 1);
        if (!after.empty() && after.front() != ':') return std::nullopt;
        if (!after.empty()) port = after.substr(1);
    } else if (const std::size_t colon = hostAndPort.find(':'); colon != std::string_view::npos) {
        host = hostAndPort.substr(0, colon);
        port = hostAndPort.substr(colon + 1);
    }
    if (!std::all_of(port.begin(), port.end(), isAsciiDigit)) return std::nullopt;
    auto webHostName = webHost(host);
    if (!webHostName) return std::nullopt;

    BrowserURL url;
    url.text.reserve(scheme.size() + 3 + rest.size());
    url.text.append(scheme).append("://").append(text::lowercased(authority));
    // Backslashes are slashes up to the query; the query and fragment keep theirs.
    const std::size_t pathEnd = std::min(tail.find_first_of("?#"), tail.size());
    std::string path = text::lowercased(tail.substr(0, pathEnd));
    std::replace(path.begin(), path.end(), '\\', '/');
    url.text.append(path).append(text::lowercased(tail.substr(pathEnd)));
    url.host = std::move(*webHostName);
    return url;
}

}  // namespace corvane
