/*
 * Turns a host and port into the key a pin is stored under, and decides from the host's text
 * whether a pin may exist for it. The decision runs in a fixed order: loopback, IPv6 prefix, IPv4
 * ranges, then the form of the name. Both functions trim, lower-case and drop one trailing dot
 * first, so they treat such spellings of a host alike.
 */
#include "Protocols/TLSPinning.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "Accounts/ConnectionSecurity.h"
#include "Support/Hex.h"
#include "Support/Text.h"

namespace corvane::TLSPinning {

namespace {

std::optional<std::uint32_t> hex16(std::string_view text) {
    // Four hex digits at most keep the value within 16 bits, so the cast loses nothing.
    if (text.size() > 4) return std::nullopt;
    const auto value = parseHexNumber(text);
    if (!value) return std::nullopt;
    return static_cast<std::uint32_t>(*value);
}

std::optional<int> octet(std::string_view text) {
    const auto value = text::parseInteger(text);
    if (!value || *value < 0 || *value > 255) return std::nullopt;
    return static_cast<int>(*value);
}

}  // namespace

std::string endpointKey(std::string_view host, int port) {
    std::string key = text::lowercased(text::trimSpacesAndTabs(host));
    if (!key.empty() && key.back() == '.') key.pop_back();
    if (key.find(':') != std::string::npos && !key.starts_with('[')) key = "[" + key + "]";
    return key + ":" + std::to_string(port);
}

bool isPrivateHost(std::string_view host) {
    std::string name = text::lowercased(text::trimSpacesAndTabs(host));
    if (name.size() >= 2 && name.front() == '[' && name.back() == ']') name = name.substr(1, name.size() - 2);
    if (!name.empty() && name.back() == '.') name.pop_back();

    if (name.empty()) return false;
    if (ConnectionSecurity::isLoopbackHost(name)) return true;

    if (name.find(':') != std::string::npos) {
        // Unique local (fc00::/7) and link-local (fe80::/10) addresses only.
        const auto pieces = text::nonEmptyPieces(name, ':');
        // "::" has no non-empty piece, and front() needs one.
        if (pieces.empty()) return false;
        const auto first = hex16(pieces.front());
        if (!first) return false;
        // fd12::1 gives 0xFD12 & 0xFE00 = 0xFC00 and passes; 2001:db8::1 leaves 0x2000 under both
        // masks and fails.
        return (*first & 0xFE00) == 0xFC00 || (*first & 0xFFC0) == 0xFE80;
    }

    const auto parts = text::nonEmptyPieces(name, '.');
    if (parts.size() == 4) {
        std::optional<int> a = octet(parts[0]), b = octet(parts[1]), c = octet(parts[2]), d = octet(parts[3]);
        if (a && b && c && d) {
            if (*a == 10 || *a == 127) return true;
            if (*a == 169 && *b == 254) return true;
            if (*a == 172 && *b >= 16 && *b <= 31) return true;
            if (*a == 192 && *b == 168) return true;
            return false;
        }
    }
    // A malformed address (three parts, a part above 255) is not a name on the local network.
    if (name.find_first_not_of("0123456789.") == std::string::npos) return false;
    // The suffixes include their dot, so "nas.local" passes and "nas.mylocal" does not; the bare
    // "home.arpa" therefore needs a test of its own.
    if (name.find('.') != std::string::npos)
        return name.ends_with(".local") || name.ends_with(".home.arpa") || name == "home.arpa";
    return true;
}

}  // namespace corvane::TLSPinning
