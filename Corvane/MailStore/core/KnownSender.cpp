/*
 * Checks the user's own addresses, then the VIPs, then past correspondents, and stops at the first
 * match.
 */
#include "MailStore/core/KnownSender.h"

#include "MIME/NormalizedAddress.h"
#include "MessageList/CorrespondentIndex.h"
#include "MessageList/VIPList.h"

namespace corvane {

bool isKnownSender(std::string_view address, const std::set<std::string>& ownAddresses, const VIPList& vips,
                   const CorrespondentIndex& correspondents) {
    if (ownAddresses.contains(std::string(address))) return true;
    if (vips.contains(address)) return true;
    const auto normalized = normalizedAddress(address);
    if (!normalized) return false;
    const Correspondent* known = correspondents.correspondent(*normalized);
    // Being in the index is not enough: a sentCount of 0 gives false, 1 gives true.
    return known && known->sentCount > 0;
}

}  // namespace corvane
