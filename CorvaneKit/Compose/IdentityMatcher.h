#pragma once
// How an address is compared with the sender identities, and which addresses a received message
// was delivered to.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Accounts/MailIdentity.h"

namespace corvane {

struct ParsedMessage;

namespace IdentityMatcher {

// Trimmed, lower-cased, and a +tag of the local part cut off ("Ann+news@x.org" is "ann@x.org").
std::string normalizedAddress(std::string_view address);

// The first identity whose address has the same comparison form, unchanged.
std::optional<MailIdentity> exactMatch(std::string_view address, const std::vector<MailIdentity>& identities);

// To, Cc, then Delivered-To, X-Original-To, Envelope-To and X-Delivered-To; empty ones dropped,
// and of addresses equal but for letter case only the first, as written.
std::vector<std::string> candidateAddresses(const ParsedMessage& message);

}  // namespace IdentityMatcher

}  // namespace corvane
