#pragma once
// Whether a sender is someone the user knows: the user, a VIP, or someone the user has written to
// at least once. The list marks rows of unknown senders.
#include <set>
#include <string>
#include <string_view>

namespace corvane {

class CorrespondentIndex;
struct VIPList;

// `ownAddresses` hold normalised addresses and are matched as given; the VIP list and the
// correspondents by the normalised address.
bool isKnownSender(std::string_view address, const std::set<std::string>& ownAddresses, const VIPList& vips,
                   const CorrespondentIndex& correspondents);

}  // namespace corvane
