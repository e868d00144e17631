#pragma once
// PrivacyShield::registrableDomain, the one key by which the trust features compare hosts and
// domains: the domain a person or company registers; with sameSite, built on it. Kept apart from
// the privacy shield itself so that the authentication, lookalike and link checks can use it
// without the HTML rewriting.
#include <string>
#include <string_view>
#include <unordered_set>

namespace corvane::PrivacyShield {

// Second-level public suffixes (such as the United Kingdom's commercial one) under which a
// registrable domain has three labels.
const std::unordered_set<std::string>& twoLabelSuffixes();

// The host lower-cased, one leading "www." and one trailing "." removed, then its last two
// labels, or its last three under a listed two-label suffix. A host of two labels or fewer comes
// back as it is after those steps. Never fails; may be empty.
std::string registrableDomain(std::string_view host);

// True when the sender's registrable domain equals the brand domain's, or when the sender's
// first label begins with the brand's first label and holds no "-" (a brand's own regional and
// service domains). Not symmetric.
bool sameSite(std::string_view senderDomain, std::string_view brandDomain);

}  // namespace corvane::PrivacyShield
