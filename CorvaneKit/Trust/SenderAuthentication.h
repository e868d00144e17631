#pragma once
// The sender checks of one message that can be believed (see AuthenticationResults::evaluate),
// the verdicts the reader shows and the impersonation rule. Computed, never stored.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Trust/AuthResult.h"

namespace corvane {

struct SenderAuthentication {
    enum class Verdict { pass, fail, none };

    // The DKIM results of the first believed field that reports DKIM, one per signing identity.
    std::vector<AuthResult> dkim;
    // The first SPF, DMARC and composite (compauth) results among the believed fields.
    std::optional<AuthResult> spf;
    std::optional<AuthResult> dmarc;
    std::optional<AuthResult> compauth;
    // The first believed field's authserv-id (lower case), or "Microsoft" when it has none;
    // absent when no field was believed.
    std::optional<std::string> authservID;
    // Who vouches for the results, as shown: the provider's name, or the authserv-id.
    std::optional<std::string> verifiedBy;
    // A user text, present exactly when no field was believed.
    std::optional<std::string> notVerifiedReason;

    // No DKIM result and no SPF, DMARC or composite result.
    bool isEmpty() const;

    // pass when any DKIM result passed, else fail when any failed ("fail", "permerror").
    Verdict dkimVerdict() const;
    // pass, fail for "fail" or "permerror", none for anything else or no result.
    Verdict spfVerdict() const;
    // pass, fail for "fail", none for anything else or no result.
    Verdict dmarcVerdict() const;
    // The domain the SPF check was made for: smtp.mailfrom (only when that key is missing,
    // smtp.helo), the part after its last "@", lower-cased.
    std::optional<std::string> spfDomain() const;
    // The domain of the first passing DKIM signature (header.d, else the domain of header.i).
    std::optional<std::string> dkimPassDomain() const;

    // A failed DMARC or composite check, or a failed SPF check from a sender whose display name
    // claims to be a brand, an address or a service desk.
    bool isSuspicious(std::optional<std::string_view> displayName,
                      std::optional<std::string_view> address) const;
    // The display name shows an address, holds a brand word, or holds a role word such as
    // "support" or "billing" (also inside a longer word).
    static bool mentionsKnownBrand(std::optional<std::string_view> displayName);

    friend bool operator==(const SenderAuthentication&, const SenderAuthentication&) = default;
};

}  // namespace corvane

template <>
struct std::hash<corvane::SenderAuthentication> {
    std::size_t operator()(const corvane::SenderAuthentication& value) const noexcept;
};
