/*
 * Two sources are matched by signing domain: the DKIM results say which domains passed, and the
 * raw DKIM-Signature fields say which headers a signature lists. covers first gathers the passing
 * domains, then reads the "d" and "h" tags of each signature until one fits. Domains, tag names
 * and header names are compared in lower case, so both sides must go through the same lowering.
 */
#include "Triage/OneClickSignature.h"

#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "Support/Text.h"

namespace corvane::OneClickSignature {

namespace {

// The tags of a DKIM-Signature value ("v=1; d=example.com; h=from:to; ..."), names in lower case.
std::optional<std::string> tag(std::string_view value, std::string_view wanted) {
    std::size_t start = 0;
    // The bound is inclusive and the last part ends at size(), so stepping past it always ends the
    // loop. In "a=1;d=x" the parts end at 3 and 7, and start then becomes 8, beyond the size of 7.
    while (start <= value.size()) {
        const std::size_t end = std::min(value.find(';', start), value.size());
        const std::string_view part = text::trimWhitespaceAndNewlines(value.substr(start, end - start));
        // Only the first "=" splits name from value, so a value with "=" in it stays whole. Parts
        // without one are passed over, and the first tag with the wanted name wins.
        if (const auto equals = part.find('='); equals != std::string_view::npos) {
            if (text::asciiLowercased(text::trimWhitespaceAndNewlines(part.substr(0, equals))) == wanted)
                return std::string(text::trimWhitespaceAndNewlines(part.substr(equals + 1)));
        }
        start = end + 1;
    }
    return std::nullopt;
}

// The signed header names, lower case.
std::set<std::string> signedHeaders(std::string_view list) {
    std::set<std::string> names;
    std::size_t start = 0;
    while (start <= list.size()) {
        const std::size_t end = std::min(list.find(':', start), list.size());
        std::string name;
        // Blanks and line breaks are dropped wherever they stand, since a long list may be folded
        // over several lines.
        for (const char c : list.substr(start, end - start))
            if (c != ' ' && c != '\t' && c != '\r' && c != '\n') name += text::asciiLower(c);
        if (!name.empty()) names.insert(std::move(name));
        start = end + 1;
    }
    return names;
}

// The domain a passing result vouches for: header.d, else the part of header.i after "@".
std::optional<std::string> passingDomain(const AuthResult& result) {
    if (result.result != "pass") return std::nullopt;
    if (auto domain = result.property("header.d"); domain && !domain->empty()) return text::asciiLowercased(*domain);
    if (auto identity = result.property("header.i"); identity) {
        // An identity that ends in "@" has no domain and gives nothing.
        const auto at = identity->rfind('@');
        if (at != std::string::npos && at + 1 < identity->size()) return text::asciiLowercased(identity->substr(at + 1));
    }
    return std::nullopt;
}

}  // namespace

bool covers(const MessageHeaders& headers, const SenderAuthentication& authentication) {
    std::set<std::string> vouched;
    for (const AuthResult& result : authentication.dkim)
        if (auto domain = passingDomain(result)) vouched.insert(std::move(*domain));
    if (vouched.empty()) return false;
    for (const std::string& signature : headers.all("DKIM-Signature")) {
        const auto domain = tag(signature, "d");
        const auto list = tag(signature, "h");
        // The domains must be equal: a pass for example.com does not match a signature with
        // d=mail.example.com.
        if (!domain || !list || !vouched.contains(text::asciiLowercased(*domain))) continue;
        const auto names = signedHeaders(*list);
        // One signature must list both names; two that list one each do not add up.
        if (names.contains("list-unsubscribe") && names.contains("list-unsubscribe-post")) return true;
    }
    return false;
}

}  // namespace corvane::OneClickSignature
