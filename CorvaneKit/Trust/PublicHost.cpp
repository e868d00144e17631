/*
 * Judges whether a host is on the public internet, first from its text and then, if asked, from
 * the addresses it resolves to. isPublic normalises the text and tries it as an IPv4 literal, then
 * as IPv6 if it holds a colon, and otherwise as a name. IPv6 forms that carry an IPv4 address go
 * back through isPublicIPv4, so one block table serves both families. resolvesPublic runs isPublic
 * before it resolves and again on every address that comes back.
 */
#include "Trust/PublicHost.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unicode/uchar.h>

#include <memory>

#include "Support/Text.h"

namespace corvane::PublicHost {

namespace {

// Matched as a whole name or as an ending after a dot, so "printer.local" is refused while
// "shop.notlocal" passes this list. Entries must be lower case and without a leading dot, because
// isPublic hands in lower-cased text.
constexpr std::array<std::string_view, 11> kInternalNames = {
    "localhost", "local", "home.arpa", "internal",    "intranet", "lan",
    "home",      "corp",  "private",   "localdomain", "onion"};

struct Block {
    std::uint32_t network;
    int prefix;
};

// Each argument must be 0 to 255; a larger one would spill into its neighbour's bits.
constexpr std::uint32_t ipv4(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    return (a << 24) | (b << 16) | (c << 8) | d;
}

// This machine, private networks, shared address space, link-local, protocol assignments,
// documentation, the old 6to4 relay, benchmarking, multicast and reserved.
constexpr std::array<Block, 15> kNonPublicBlocks = {{
    {ipv4(0, 0, 0, 0), 8},
    {ipv4(10, 0, 0, 0), 8},
    {ipv4(100, 64, 0, 0), 10},
    {ipv4(127, 0, 0, 0), 8},
    {ipv4(169, 254, 0, 0), 16},
    {ipv4(172, 16, 0, 0), 12},
    {ipv4(192, 0, 0, 0), 24},
    {ipv4(192, 0, 2, 0), 24},
    {ipv4(192, 88, 99, 0), 24},
    {ipv4(192, 168, 0, 0), 16},
    {ipv4(198, 18, 0, 0), 15},
    {ipv4(198, 51, 100, 0), 24},
    {ipv4(203, 0, 113, 0), 24},
    {ipv4(224, 0, 0, 0), 4},
    {ipv4(240, 0, 0, 0), 4},
}};

// One part of an inet_aton literal; nullopt when it is not a number or exceeds 32 bits.
std::optional<std::uint64_t> readPart(std::string_view part) {
    // The prefix picks the base: "0x10" is 16, "010" is 8, and a lone "0" stays decimal. The test
    // knows a lower-case "0x" only, so parseIPv4 lower-cases first.
    unsigned base = 10;
    if (part.starts_with("0x")) {
        base = 16;
        part.remove_prefix(2);
        if (part.empty()) return 0;
    } else if (part.size() >= 2 && part.front() == '0') {
        base = 8;
        part.remove_prefix(1);
    }
    std::uint64_t value = 0;
    for (const char c : part) {
        unsigned digit = 0;
        if (c >= '0' && c <= '9') {
            digit = static_cast<unsigned>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            digit = static_cast<unsigned>(c - 'a' + 10);
        } else {
            return std::nullopt;
        }
        if (digit >= base) return std::nullopt;
        value = value * base + digit;
        // Testing after every digit keeps value within 32 bits, so the next multiplication cannot
        // wrap the 64-bit type, however long the part is.
        if (value > 0xFFFFFFFFu) return std::nullopt;
    }
    return value;
}

std::uint32_t bigEndian(std::span<const std::uint8_t> bytes) {
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
           (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
}

bool allZero(std::span<const std::uint8_t> bytes) {
    for (const std::uint8_t b : bytes)
        if (b != 0) return false;
    return true;
}

bool isNumberCharacter(char32_t c) {
    const auto type = u_charType(static_cast<UChar32>(c));
    return type == U_DECIMAL_DIGIT_NUMBER || type == U_LETTER_NUMBER || type == U_OTHER_NUMBER;
}

bool allNumberCharacters(std::string_view label) {
    std::size_t pos = 0;
    while (pos < label.size())
        if (!isNumberCharacter(text::nextScalar(label, pos))) return false;
    return true;
}

// Expects lower-cased text whose trailing dot isPublic has removed; a dot still at either end, or
// two in a row, gives an empty label and a refusal.
bool isPublicName(std::string_view name) {
    std::vector<std::string_view> labels;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = name.find('.', start);
        labels.push_back(
            name.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    if (labels.size() < 2) return false;
    for (const auto label : labels)
        if (label.empty()) return false;
    for (const std::string_view internal : kInternalNames) {
        if (name == internal) return false;
        // The size test keeps the index of the preceding character in range.
        if (name.size() > internal.size() && name.ends_with(internal) &&
            name[name.size() - internal.size() - 1] == '.')
            return false;
    }
    return !allNumberCharacters(labels.back());
}

std::string_view withoutBrackets(std::string_view host) {
    // Brackets go only as a pair: "[::1" keeps its bracket and then fails in inet_pton.
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') return host.substr(1, host.size() - 2);
    return host;
}

}  // namespace

std::optional<std::uint32_t> parseIPv4(std::string_view text) {
    const std::string lower = text::asciiLowercased(text);
    std::vector<std::string_view> parts;
    // The parts are views into lower, which therefore has to outlive them.
    std::string_view rest = lower;
    while (true) {
        const std::size_t dot = rest.find('.');
        parts.push_back(rest.substr(0, dot));
        if (dot == std::string_view::npos) break;
        rest.remove_prefix(dot + 1);
        if (parts.size() > 4) return std::nullopt;
    }
    if (parts.empty() || parts.size() > 4) return std::nullopt;
    std::vector<std::uint64_t> values;
    for (const auto part : parts) {
        if (part.empty()) return std::nullopt;
        const auto value = readPart(part);
        if (!value) return std::nullopt;
        values.push_back(*value);
    }
    std::uint32_t address = 0;
    for (std::size_t i = 0; i + 1 < values.size(); ++i) {
        if (values[i] > 255) return std::nullopt;
        address |= static_cast<std::uint32_t>(values[i]) << (24 - 8 * i);
    }
    // The last part fills the bytes the earlier ones left: in "10.256" it has three, so the
    // address is 10.0.1.0. With a single part lowBytes is 4 and the range test is skipped, since
    // readPart has already capped the value at 32 bits.
    const std::size_t lowBytes = 4 - (values.size() - 1);
    const std::uint64_t last = values.back();
    if (lowBytes < 4 && last >= (std::uint64_t{1} << (8 * lowBytes))) return std::nullopt;
    return address | static_cast<std::uint32_t>(last);
}

bool isPublicIPv4(std::uint32_t address) {
    for (const Block& block : kNonPublicBlocks) {
        const std::uint32_t mask = block.prefix == 0 ? 0 : ~std::uint32_t{0} << (32 - block.prefix);
        if ((address & mask) == (block.network & mask)) return false;
    }
    return true;
}

bool isPublicIPv6(std::span<const std::uint8_t> b) {
    if (b.size() != 16) return false;
    // Unspecified, loopback and the IPv4-compatible forms.
    if (allZero(b.subspan(0, 12))) return false;
    // IPv4-mapped ::ffff:0:0/96.
    if (allZero(b.subspan(0, 10)) && b[10] == 0xFF && b[11] == 0xFF)
        return isPublicIPv4(bigEndian(b.subspan(12, 4)));
    // IPv4-translated ::ffff:0:0:0/96 (stateless translation) carries its IPv4 address the same way.
    if (allZero(b.subspan(0, 8)) && b[8] == 0xFF && b[9] == 0xFF && b[10] == 0 && b[11] == 0)
        return isPublicIPv4(bigEndian(b.subspan(12, 4)));
    const bool nat64Prefix = b[0] == 0x00 && b[1] == 0x64 && b[2] == 0xFF && b[3] == 0x9B;
    // Well-known NAT64 64:ff9b::/96: the translator reaches the IPv4 address it carries.
    if (nat64Prefix && allZero(b.subspan(4, 8))) return isPublicIPv4(bigEndian(b.subspan(12, 4)));
    // Local-use NAT64 64:ff9b:1::/48 belongs to a network's own translator, never the internet's.
    if (nat64Prefix && b[4] == 0x00 && b[5] == 0x01) return false;
    // Discard 100::/64.
    if (b[0] == 0x01 && allZero(b.subspan(1, 7))) return false;
    // Documentation 2001:db8::/32.
    if (b[0] == 0x20 && b[1] == 0x01 && b[2] == 0x0D && b[3] == 0xB8) return false;
    // 6to4 carries an IPv4 address.
    if (b[0] == 0x20 && b[1] == 0x02) return isPublicIPv4(bigEndian(b.subspan(2, 4)));
    // Teredo 2001::/32 reaches its client through the Teredo server: both IPv4 addresses it
    // carries (the server's as written, the client's with every bit inverted) must be public.
    if (b[0] == 0x20 && b[1] == 0x01 && b[2] == 0x00 && b[3] == 0x00)
        return isPublicIPv4(bigEndian(b.subspan(4, 4))) && isPublicIPv4(~bigEndian(b.subspan(12, 4)));
    // Unique local fc00::/7.
    if (b[0] == 0xFC || b[0] == 0xFD) return false;
    // Link-local and the old site-local block, fe80::/9.
    if (b[0] == 0xFE && (b[1] & 0x80) != 0) return false;
    // Multicast.
    if (b[0] == 0xFF) return false;
    // Whatever matched no range above counts as public, so a further special range needs its own
    // test before this line.
    return true;
}

bool isPublic(std::optional<std::string_view> host) {
    if (!host) return false;
    std::string text = text::lowercased(text::trimWhitespace(*host));
    if (text.empty()) return false;
    text = std::string(withoutBrackets(text));
    // "localhost." names the same host as "localhost". One dot goes; a second one leaves an empty
    // label, which isPublicName refuses.
    if (text.ends_with('.')) text.pop_back();
    if (text.empty()) return false;
    // A zone or percent escape, user information or a path means the text is not a bare host.
    if (text.find_first_of("%@/") != std::string::npos) return false;
    // Must come before the name check, and its verdict is final: "127.1" has two labels and would
    // otherwise be looked at as a name.
    if (const auto v4 = parseIPv4(text)) return isPublicIPv4(*v4);
    // A colon leaves IPv6 as the one possible reading, so a host with a port such as
    // "example.com:80" is refused too.
    if (text.find(':') != std::string::npos) {
        std::array<std::uint8_t, 16> bytes{};
        if (inet_pton(AF_INET6, text.c_str(), bytes.data()) != 1) return false;
        return isPublicIPv6(bytes);
    }
    return isPublicName(text);
}

std::vector<std::string> numericAddresses(const std::string& host) {
    addrinfo hints{};
    // Both address families are asked for, and naming one socket type keeps an address from being
    // listed once per type.
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), "443", &hints, &found) != 0 || found == nullptr) return {};
    const std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> list(found, &freeaddrinfo);
    std::vector<std::string> addresses;
    for (const addrinfo* entry = list.get(); entry != nullptr; entry = entry->ai_next) {
        if (entry->ai_addr == nullptr) continue;
        std::array<char, 1025> buffer{};
        // An entry that cannot be written as text is left out, so it is neither judged nor handed
        // to the caller.
        if (getnameinfo(entry->ai_addr, entry->ai_addrlen, buffer.data(), buffer.size(), nullptr, 0,
                        NI_NUMERICHOST) != 0)
            continue;
        addresses.push_back(text::repairUtf8(std::string_view(buffer.data())));
    }
    return addresses;
}

Resolution resolvesPublic(std::optional<std::string_view> host) {
    return resolvesPublic(host, &numericAddresses);
}

Resolution resolvesPublic(std::optional<std::string_view> host, const Resolver& resolver) {
    // Literals and names already refused by their text never reach the resolver.
    if (!host || !isPublic(host)) return {};
    Resolution resolution;
    const std::string lower = text::lowercased(*host);
    resolution.host = std::string(withoutBrackets(lower));
    std::vector<std::string> addresses = resolver(resolution.host);
    if (addresses.empty()) return {};
    for (const auto& address : addresses)
        if (!isPublic(address)) return {};
    resolution.isPublic = true;
    resolution.addresses = std::move(addresses);
    return resolution;
}

}  // namespace corvane::PublicHost
