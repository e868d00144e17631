#pragma once
// The people index: one Correspondent per outside address found in the loaded inbox and Sent
// lists of every account. Own addresses never enter it. A value: rebuilt, not patched, when the
// lists change.
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Accounts/MessageSummary.h"
#include "MessageList/Correspondent.h"
#include "Support/Uuid.h"

namespace corvane {

struct CorrespondentIndex {
    // Keyed by normalised address.
    std::unordered_map<std::string, Correspondent> people;

    CorrespondentIndex() = default;
    // Every received list, then every sent list. `ownAddresses` holds normalised addresses.
    CorrespondentIndex(const std::map<Uuid, std::vector<MessageSummary>>& received,
                       const std::map<Uuid, std::vector<MessageSummary>>& sent,
                       const std::set<std::string>& ownAddresses);

    // From counts as received, To and Cc as seen; drafts are skipped. A message's own accountID,
    // when set, overrides `accountID`.
    void addReceived(const std::vector<MessageSummary>& messages, const Uuid& accountID,
                     const std::set<std::string>& ownAddresses);
    // To and Cc count as sent and move lastSent; drafts are skipped.
    void addSent(const std::vector<MessageSummary>& messages, const Uuid& accountID,
                 const std::set<std::string>& ownAddresses);

    // The record of the normalised address; nullptr when it does not normalise or is unknown.
    const Correspondent* correspondent(std::string_view address) const;

    friend bool operator==(const CorrespondentIndex&, const CorrespondentIndex&) = default;
};

}  // namespace corvane
