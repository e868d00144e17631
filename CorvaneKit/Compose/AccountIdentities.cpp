#include "Compose/AccountIdentities.h"

#include "Compose/IdentityMatcher.h"
#include "MIME/ParsedMessage.h"
#include "Support/Text.h"

namespace corvane::AccountIdentities {

namespace {

// The text after the last "@" once trimmed, lower-cased; empty without "@".
std::string domainOf(std::string_view address) {
    const std::string_view trimmed = text::trimWhitespaceAndNewlines(address);
    const std::size_t at = trimmed.rfind('@');
    if (at == std::string_view::npos) return {};
    return text::lowercased(trimmed.substr(at + 1));
}

std::optional<MailIdentity> catchAllFor(std::string_view address,
                                        const std::vector<MailIdentity>& identities) {
    const std::string domain = domainOf(address);
    if (domain.empty()) return std::nullopt;
    for (const MailIdentity& identity : identities)
        if (identity.catchAll && identity.domain() == domain) return identity.withAddress(address);
    return std::nullopt;
}

}  // namespace

std::vector<MailIdentity> allIdentities(const MailAccount& account) {
    MailIdentity own(account.id, account.name, account.email, account.signature, "", "", false);
    const std::string ownAddress = text::lowercased(account.email);
    std::vector<MailIdentity> out{own};
    bool lent = false;
    if (account.identities) {
        for (const MailIdentity& stored : *account.identities) {
            if (text::lowercased(stored.email) == ownAddress) {
                if (!lent) {
                    out.front().replyTo = stored.replyTo;
                    out.front().alwaysBcc = stored.alwaysBcc;
                    out.front().catchAll = stored.catchAll;
                    lent = true;
                }
            } else if (MailAddress::looksValid(stored.email)) {
                out.push_back(stored);
            }
        }
    }
    return out;
}

std::vector<std::string> identityAddresses(const MailAccount& account) {
    std::vector<std::string> out;
    for (const MailIdentity& identity : allIdentities(account)) out.push_back(identity.email);
    return out;
}

std::optional<MailIdentity> identityMatching(const MailAccount& account,
                                             std::optional<std::string_view> address) {
    if (!address || address->empty()) return std::nullopt;
    const std::vector<MailIdentity> identities = allIdentities(account);
    if (auto exact = IdentityMatcher::exactMatch(*address, identities)) {
        if (text::lowercased(exact->email) == text::lowercased(*address)) return exact;
        return exact->withAddress(*address);
    }
    return catchAllFor(*address, identities);
}

MailIdentity replyIdentity(const MailAccount& account, const ParsedMessage& message,
                           std::optional<std::string_view> rememberedFrom) {
    const std::vector<MailIdentity> identities = allIdentities(account);
    // The user answering a message they sent themselves.
    if (!message.from.empty())
        if (auto sender = IdentityMatcher::exactMatch(message.from.front().email, identities)) return *sender;
    const std::vector<std::string> candidates = IdentityMatcher::candidateAddresses(message);
    for (const std::string& candidate : candidates)
        if (auto exact = IdentityMatcher::exactMatch(candidate, identities)) return *exact;
    for (const std::string& candidate : candidates)
        if (auto caught = catchAllFor(candidate, identities)) return *caught;
    if (rememberedFrom)
        if (auto remembered = identityMatching(account, rememberedFrom)) return *remembered;
    return identities.front();
}

}  // namespace corvane::AccountIdentities
