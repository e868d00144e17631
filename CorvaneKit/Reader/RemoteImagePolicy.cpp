/*
 * Decides whether a sender's remote images may load without asking. The address must be on the
 * user's list, and the authentication results must then tie the message to the sender's domain.
 * Verification first applies the failures that rule a message out, then looks for a DMARC or DKIM
 * pass for the same registrable domain. Missing evidence gives false, and an SPF pass alone is not
 * enough.
 */
#include "Reader/RemoteImagePolicy.h"

#include "MIME/NormalizedAddress.h"
#include "Support/Text.h"
#include "Trust/RegistrableDomain.h"
#include "Trust/SenderAuthentication.h"

namespace corvane::RemoteImagePolicy {
namespace {

// The last non-empty piece of a value split at "@"; the whole value when there is none.
std::string_view domainOfIdentity(std::string_view value) {
    const auto pieces = text::nonEmptyPieces(value, '@');
    return pieces.empty() ? value : pieces.back();
}

}  // namespace

bool allowsAutomaticLoading(std::optional<std::string_view> senderName, std::optional<std::string_view> address,
                            const std::set<std::string>& allowedSenders,
                            const std::optional<SenderAuthentication>& authentication) {
    if (!address) return false;
    const auto normalized = normalizedAddress(*address);
    // The lookup uses the normalised address, so the set has to hold addresses in that same form.
    if (!normalized || !allowedSenders.contains(*normalized)) return false;
    if (!authentication) return false;
    return senderIsVerified(senderName, address, *authentication);
}

bool senderIsVerified(std::optional<std::string_view> senderName, std::optional<std::string_view> address,
                      const SenderAuthentication& authentication) {
    using Verdict = SenderAuthentication::Verdict;
    if (!address || !authentication.authservID) return false;
    if (authentication.dmarcVerdict() == Verdict::fail) return false;
    if (authentication.compauth && authentication.compauth->result == "fail") return false;
    // An SPF failure counts only when the display name mentions a known brand; otherwise DMARC or
    // DKIM can still verify the sender.
    if (authentication.spfVerdict() == Verdict::fail && SenderAuthentication::mentionsKnownBrand(senderName))
        return false;

    const std::size_t at = address->rfind('@');
    if (at == std::string_view::npos) return false;
    const std::string senderDomain = text::lowercased(address->substr(at + 1));
    if (senderDomain.empty()) return false;
    // Comparing registrable domains lets "mail.example.org" match "example.org".
    const std::string senderSite = PrivacyShield::registrableDomain(senderDomain);

    if (authentication.dmarcVerdict() == Verdict::pass) {
        const auto& properties = authentication.dmarc->properties;
        const auto headerFrom = properties.find("header.from");
        // A DMARC pass that names no header.from is accepted as it is. One naming another site
        // does not reject the message but leaves the decision to the DKIM signatures.
        if (properties.empty() || headerFrom == properties.end() || headerFrom->second.empty()) return true;
        if (PrivacyShield::registrableDomain(domainOfIdentity(headerFrom->second)) == senderSite) return true;
    }

    for (const AuthResult& dkim : authentication.dkim) {
        if (dkim.result != "pass") continue;
        std::string_view signingDomain;
        // header.d takes precedence; header.i is used only when header.d is absent or empty.
        if (const auto d = dkim.properties.find("header.d"); d != dkim.properties.end() && !d->second.empty()) {
            signingDomain = d->second;
        } else if (const auto i = dkim.properties.find("header.i"); i != dkim.properties.end()) {
            const auto pieces = text::nonEmptyPieces(i->second, '@');
            if (pieces.empty()) continue;
            signingDomain = pieces.back();
        } else {
            continue;
        }
        // One matching signature is enough, and passing signatures of other domains are simply
        // skipped.
        if (PrivacyShield::registrableDomain(signingDomain) == senderSite) return true;
    }
    return false;
}

}  // namespace corvane::RemoteImagePolicy
