#pragma once
// Whether the reader loads a message's remote images without asking: only for a sender the user
// allowed, and only when the message's believed authentication results show that it really comes
// from that sender's domain, so that a forged From address cannot switch tracking images on.
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "Trust/SenderAuthentication.h"

namespace corvane {


namespace RemoteImagePolicy {

// True when the address is among the allowed senders (compared normalised) and the sender is
// verified by the authentication.
bool allowsAutomaticLoading(std::optional<std::string_view> senderName, std::optional<std::string_view> address,
                            const std::set<std::string>& allowedSenders,
                            const std::optional<SenderAuthentication>& authentication);

// The believed results vouch for the address's domain: no failed DMARC or composite check, no
// failed SPF behind a brand-like display name, and DMARC aligned with the sender's site or a
// passing DKIM signature of that site.
bool senderIsVerified(std::optional<std::string_view> senderName, std::optional<std::string_view> address,
                      const SenderAuthentication& authentication);

}  // namespace RemoteImagePolicy
}  // namespace corvane
