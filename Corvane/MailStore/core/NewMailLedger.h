#pragma once
// Which new inbox mail has been handed to the rules and the notices, per mailbox and UIDVALIDITY.
// A sync's write makes its new mail part of the next snapshot: a load stopped after its write but
// before its hand-on would lose that mail, and two loads that read their snapshots before the
// same write would both see it as new. The ledger tells each load the highest UID to treat as
// known, so whichever load finishes hands on exactly the new mail not handed on yet.
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "Accounts/MailboxRef.h"
#include "Accounts/MessageSummary.h"

namespace corvane {

class NewMailLedger {
public:
    // A sync's messages are about to be written over a snapshot whose highest UID was `known`
    // (none: a first sync or a renumbered mailbox, where nothing is new).
    void noteWrite(const MailboxRef& ref, std::optional<std::uint32_t> known, std::uint32_t uidValidity,
                   const std::vector<MessageSummary>& written);
    // The highest UID a finishing load treats as known, its snapshot's highest being `known`:
    // lower when a write's new mail still waits, higher when newer mail was handed on already.
    std::optional<std::uint32_t> knownBefore(const MailboxRef& ref, std::optional<std::uint32_t> known,
                                             std::uint32_t uidValidity) const;
    // The new mail among `fetched` went to the rules and the notices.
    void handedOn(const MailboxRef& ref, std::uint32_t uidValidity, const std::vector<MessageSummary>& fetched);

private:
    struct Entry {
        std::uint32_t uidValidity = 0;
        std::uint32_t handedUpTo = 0;              // highest UID of a sync whose new mail was handed on
        std::optional<std::uint32_t> waitingAbove;  // written, not handed on: the mail above this UID
        std::uint32_t waitingUpTo = 0;             // the highest UID of those writes
    };
    Entry& entry(const MailboxRef& ref, std::uint32_t uidValidity);

    std::unordered_map<MailboxRef, Entry> entries_;
};

}  // namespace corvane
