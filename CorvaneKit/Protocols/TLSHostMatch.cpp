#include "Protocols/TLSHostMatch.h"

#include <cstdint>
#include <vector>

#include "Support/Hex.h"
#include "Support/Text.h"

namespace corvane::TLSHostMatch {

namespace {

// A group as written in lower-case hex without leading zeros; a piece that isn't hex (an
// embedded IPv4 part, a zone suffix) counts as 0. Long pieces keep their value rather than
// wrapping, so no malformed host can come out equal to a real 16-bit group.
std::string hexGroup(std::string_view piece) {
    return hexNumber(parseHexNumber(piece).value_or(0), HexCase::lower);
}

std::string normalizedHost(std::string_view host) {
    std::string name = text::lowercased(host);
    if (name.size() >= 2 && name.front() == '[' && name.back() == ']') name = name.substr(1, name.size() - 2);
    if (!name.empty() && name.back() == '.') name.pop_back();
    return name;
}

bool matchesName(const std::string& host, std::string_view candidate) {
    if (!candidate.empty() && candidate.back() == '.') candidate.remove_suffix(1);
    if (candidate == host) return true;
    if (!candidate.starts_with("*.")) return false;
    // "*." stands for exactly one whole left-most label, and only under a name of two labels
    // or more: never the bare parent, never two labels, never directly under a TLD.
    const std::string_view suffix = candidate.substr(1);
    if (text::nonEmptyPieces(suffix, '.').size() < 2) return false;
    if (host.size() <= suffix.size() || !std::string_view(host).ends_with(suffix)) return false;
    const std::string_view label = std::string_view(host).substr(0, host.size() - suffix.size());
    return label.find('.') == std::string_view::npos;
}

}  // namespace

bool isIPLiteral(std::string_view text) {
    if (text.find(':') != std::string_view::npos) return true;
    const auto parts = text::nonEmptyPieces(text, '.');
    if (parts.size() != 4) return false;
    for (const std::string_view part : parts) {
        const auto value = text::parseInteger(part);
        if (!value || *value < 0 || *value > 255) return false;
    }
    return true;
}

std::string expandedIPv6(std::string_view text) {
    if (text.find(':') == std::string_view::npos) return std::string(text);
    const std::size_t gap = text.find("::");
    std::string_view head = text;
    std::string_view tail;
    if (gap != std::string_view::npos) {
        head = text.substr(0, gap);
        tail = text.substr(gap + 2);
        // Text after a second "::" is ignored.
        if (const std::size_t second = tail.find("::"); second != std::string_view::npos)
            tail = tail.substr(0, second);
    }
    std::vector<std::string> groups;
    for (const std::string_view piece : text::nonEmptyPieces(head, ':')) groups.push_back(hexGroup(piece));
    std::vector<std::string> tailGroups;
    for (const std::string_view piece : text::nonEmptyPieces(tail, ':')) tailGroups.push_back(hexGroup(piece));
    if (gap != std::string_view::npos && groups.size() + tailGroups.size() < 8)
        groups.insert(groups.end(), 8 - groups.size() - tailGroups.size(), "0");
    groups.insert(groups.end(), tailGroups.begin(), tailGroups.end());
    std::string result;
    for (const std::string& group : groups) {
        if (!result.empty()) result.push_back(':');
        result += group;
    }
    return result;
}

bool matches(std::string_view host, const X509Summary& summary) {
    const std::string name = normalizedHost(host);
    const bool noAltNames = summary.dnsNames.empty() && summary.ipAddresses.empty();

    if (isIPLiteral(name)) {
        const std::string wanted = expandedIPv6(name);
        for (const std::string& address : summary.ipAddresses)
            if (expandedIPv6(address) == wanted) return true;
        // DNS names, wildcards included, never stand for an address.
        return noAltNames && summary.subjectCommonName && *summary.subjectCommonName == name;
    }

    if (noAltNames) {
        if (!summary.subjectCommonName) return false;
        return matchesName(name, text::lowercased(*summary.subjectCommonName));
    }
    for (const std::string& candidate : summary.dnsNames)
        if (matchesName(name, candidate)) return true;
    return false;
}

}  // namespace corvane::TLSHostMatch
