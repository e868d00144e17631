#pragma once
// Whether a host belongs to the public internet, so that no automatic request (one-click
// unsubscribe, for one) ever reaches this machine, the local network, a special-purpose block or
// an internal name.
//
// isPublic() judges the host text alone. resolvesPublic() also resolves the name and requires
// every address to be public; it hands back the addresses it checked, because a request that
// connects by name afterwards would resolve again, and a DNS answer that changed in between
// (rebinding) could then reach a private address. Callers pin the request to those addresses
// (HTTPRequest::pinnedAddresses, which the HTTP client turns into a resolve entry for the URL's
// own host and port) and follow no redirects.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::PublicHost {

// True when the host (a name, an IPv4 literal in any form the C library's inet_aton reads, or
// an IPv6 literal with or without brackets) is public; false for an absent host. No network.
bool isPublic(std::optional<std::string_view> host);

// The outcome of resolvesPublic.
struct Resolution {
    bool isPublic = false;
    // The host as it was resolved: lower-cased, brackets of an IPv6 literal removed.
    std::string host;
    // The numeric addresses the resolver gave, in its order, every one judged public; empty
    // unless isPublic.
    std::vector<std::string> addresses;

    explicit operator bool() const { return isPublic; }

    friend bool operator==(const Resolution&, const Resolution&) = default;
};

// The numeric address texts a resolver gives for a host, in its order (empty on failure).
using Resolver = std::function<std::vector<std::string>(const std::string& host)>;

// isPublic(host), then a resolution through the system resolver (getaddrinfo, port 443): public
// only when it yields at least one address and every address is public. Blocks the calling
// thread while the name resolves. A host that fails isPublic is never resolved.
Resolution resolvesPublic(std::optional<std::string_view> host);
// The same with another resolver (tests).
Resolution resolvesPublic(std::optional<std::string_view> host, const Resolver& resolver);

// --- The steps, public for tests ----------------------------------------------------------
// An IPv4 literal as inet_aton reads it: one to four parts of decimal, octal (leading "0") or
// hexadecimal ("0x") numbers, the last part filling the remaining low bytes ("127.1",
// "0x7f.1", "2130706433"). The address in host order, first part highest.
std::optional<std::uint32_t> parseIPv4(std::string_view text);
bool isPublicIPv4(std::uint32_t address);
// False unless exactly 16 bytes.
bool isPublicIPv6(std::span<const std::uint8_t> bytes);
// The system resolver's numeric address texts for the host (getaddrinfo and getnameinfo).
std::vector<std::string> numericAddresses(const std::string& host);

}  // namespace corvane::PublicHost
