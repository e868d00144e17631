#include "AI/LLMEndpointPolicy.h"

#include <arpa/inet.h>

#include "Support/Text.h"
#include "Support/URLComponents.h"

namespace corvane::LLMEndpointPolicy {

std::optional<URLComponents> validate(std::string_view address) {
    std::string_view text = text::trimWhitespaceAndNewlines(address);
    while (text.ends_with('/')) text.remove_suffix(1);
    auto url = URLComponents::parse(text);
    if (!url || !url->scheme()) return std::nullopt;
    const std::optional<std::string> host = hostOf(*url);
    if (!host || host->empty()) return std::nullopt;
    // A user part always comes with the "@" that a password needs, so this refuses both; an empty
    // query (a bare "?") counts as a query.
    if (url->percentEncodedUser() || url->percentEncodedQuery() || url->percentEncodedFragment())
        return std::nullopt;
    const std::string scheme = text::asciiLowercased(*url->scheme());
    if (scheme == "https") return url;
    if (scheme == "http" && isLoopback(*host)) return url;
    return std::nullopt;
}

bool isLoopback(std::string_view host) {
    std::string lowered = text::lowercased(host);
    std::string_view name = lowered;
    while (!name.empty() && (name.front() == '[' || name.front() == ']')) name.remove_prefix(1);
    while (!name.empty() && (name.back() == '[' || name.back() == ']')) name.remove_suffix(1);
    if (name == "localhost" || name == "::1" || name == "0:0:0:0:0:0:0:1") return true;
    // Only a dotted-quad literal: inet_pton takes no shorthand ("127.1") and no names.
    in_addr address{};
    const std::string literal(name);
    if (inet_pton(AF_INET, literal.c_str(), &address) != 1) return false;
    return (ntohl(address.s_addr) >> 24) == 127;
}

std::optional<std::string> hostOf(const URLComponents& url) {
    std::optional<std::string> host = url.host();
    if (host && host->size() >= 2 && host->front() == '[' && host->back() == ']')
        host = host->substr(1, host->size() - 2);
    return host;
}

}  // namespace corvane::LLMEndpointPolicy
