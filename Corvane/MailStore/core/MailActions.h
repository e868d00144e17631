#pragma once
// What the store asks of the mail-operation side of the app (rules, mutes, pins, the visible list's
// write-back). Neutral defaults keep the store working without it.
#include <cstdint>
#include <optional>
#include <vector>

#include "Accounts/CachedMailbox.h"
#include "Accounts/MailboxRef.h"
#include "Accounts/MessageSummary.h"

namespace corvane {

class MailStore;

class MailActions {
public:
    virtual ~MailActions() = default;

    virtual void loadPinsAndMutes(MailStore&);
    // The new messages of an inbox sync after the rules ran (MailStore::runRules); the mail above
    // `highestKnown` is new.
    virtual std::vector<MessageSummary> runRules(MailStore&, const MailboxRef&, std::optional<std::uint32_t> highestKnown,
                                                 std::uint32_t uidValidity, const std::vector<MessageSummary>& messages,
                                                 std::int64_t total);
    virtual std::vector<MessageSummary> archivingMutedReplies(MailStore&, std::vector<MessageSummary> messages,
                                                              const MailboxRef&);
    // After a list changed: a selected message the lists no longer hold (deleted elsewhere, gone
    // from the server) is let go, and an open conversation that gained or lost messages reloads.
    virtual void refreshOpenThread(MailStore&);
    // Writes the loaded list back to the message stores; by default the selected mailbox's rows.
    virtual void storeVisibleMessages(MailStore&);
};

}  // namespace corvane
