/*
 * Compares addresses by a reduced form and gathers the ones a received message was sent to.
 * exactMatch reduces both sides through normalizedAddress, while candidateAddresses returns
 * addresses as written, tags included.
 */
#include "Compose/IdentityMatcher.h"

#include <unordered_set>

#include "MIME/ParsedMessage.h"
#include "Support/Text.h"

namespace corvane::IdentityMatcher {

std::string normalizedAddress(std::string_view address) {
    const std::string lower = text::lowercased(text::trimWhitespaceAndNewlines(address));
    // The last "@" splits the address, so an earlier one stays in the local part; text without any
    // "@" is returned whole, "+" included.
    const std::size_t at = lower.rfind('@');
    if (at == std::string::npos) return lower;
    const std::string_view local = std::string_view(lower).substr(0, at);
    // With no "+", find gives npos and substr keeps the full local part; a "+" in the domain is
    // never cut.
    return std::string(local.substr(0, local.find('+'))) + lower.substr(at);
}

std::optional<MailIdentity> exactMatch(std::string_view address,
                                       const std::vector<MailIdentity>& identities) {
    const std::string wanted = normalizedAddress(address);
    for (const MailIdentity& identity : identities)
        if (normalizedAddress(identity.email) == wanted) return identity;
    return std::nullopt;
}

std::vector<std::string> candidateAddresses(const ParsedMessage& message) {
    std::vector<std::string> all;
    for (const MailAddress& address : message.to) all.push_back(address.email);
    for (const MailAddress& address : message.cc) all.push_back(address.email);
    for (std::string_view header : {"Delivered-To", "X-Original-To", "Envelope-To", "X-Delivered-To"})
        for (const std::string& value : message.headers.all(header))
            for (const MailAddress& address : MailAddress::parseList(value)) all.push_back(address.email);

    std::vector<std::string> out;
    std::unordered_set<std::string> seen;
    for (std::string& address : all)
        if (!address.empty() && seen.insert(text::lowercased(address)).second)
            out.push_back(std::move(address));
    return out;
}

}  // namespace corvane::IdentityMatcher
