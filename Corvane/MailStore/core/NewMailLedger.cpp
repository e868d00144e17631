/*
 * Keeps, per mailbox, which written UIDs still wait to be handed on, and works out from that the
 * highest UID a load treats as known. noteWrite lowers the waiting floor, knownBefore reads it
 * when a load finishes, and handedOn raises the handed mark and ends the wait once it is covered.
 * No lock is taken here, so calls must not overlap.
 */
#include "MailStore/core/NewMailLedger.h"

#include <algorithm>

namespace corvane {

namespace {

std::uint32_t highestUID(const std::vector<MessageSummary>& messages) {
    std::uint32_t highest = 0;
    for (const auto& message : messages) highest = std::max(highest, message.uid);
    return highest;
}

}  // namespace

NewMailLedger::Entry& NewMailLedger::entry(const MailboxRef& ref, std::uint32_t uidValidity) {
    Entry& found = entries_[ref];
    // A renumbered mailbox starts over.
    if (found.uidValidity != uidValidity) {
        found = Entry{};
        found.uidValidity = uidValidity;
    }
    return found;
}

void NewMailLedger::noteWrite(const MailboxRef& ref, std::optional<std::uint32_t> known, std::uint32_t uidValidity,
                              const std::vector<MessageSummary>& written) {
    if (!known) return;
    Entry& noted = entry(ref, uidValidity);
    // The lowest floor wins: writes over snapshots at 10 and then 12 leave it at 10, so the first
    // write's mail still counts as new.
    noted.waitingAbove = std::min(noted.waitingAbove.value_or(*known), *known);
    noted.waitingUpTo = std::max(noted.waitingUpTo, highestUID(written));
}

std::optional<std::uint32_t> NewMailLedger::knownBefore(const MailboxRef& ref, std::optional<std::uint32_t> known,
                                                        std::uint32_t uidValidity) const {
    if (!known) return std::nullopt;
    const auto found = entries_.find(ref);
    // UIDs of another UIDVALIDITY can't be compared with these, so the snapshot's own highest
    // stands.
    if (found == entries_.end() || found->second.uidValidity != uidValidity) return known;
    const Entry& noted = found->second;
    std::uint32_t floor = *known;
    if (noted.waitingAbove) floor = std::min(floor, *noted.waitingAbove);
    // With known 15, waitingAbove 10 and handedUpTo 12 the floor is 10 and the result 12: mail
    // from 13 up is new.
    return std::max(floor, noted.handedUpTo);
}

void NewMailLedger::handedOn(const MailboxRef& ref, std::uint32_t uidValidity,
                             const std::vector<MessageSummary>& fetched) {
    Entry& noted = entry(ref, uidValidity);
    noted.handedUpTo = std::max(noted.handedUpTo, highestUID(fetched));
    // A write whose mail reached past what was handed on still waits for a later load.
    if (noted.waitingUpTo <= noted.handedUpTo) {
        noted.waitingAbove.reset();
        noted.waitingUpTo = 0;
    }
}

}  // namespace corvane
