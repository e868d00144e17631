/*
 * Gives each distinct normalised address an index and stores its verdict facts under that index.
 * One map goes from the address as written to the index, a second from the normalised address, so
 * spellings that normalise alike share one sender. judgeWith has to run before senderOf, since it
 * drops every index when the screener or a list has changed.
 */
#include "Triage/TriageSenders.h"

#include "MIME/NormalizedAddress.h"

namespace corvane {

void TriageSenders::judgeWith(const Screener& screener, const TabOverrides& overrides, const VIPList& vips,
                              const std::unordered_set<std::string>& promotionSenders) {
    // The comparison is by value against stored copies. The first call finds no screener and fills
    // them in.
    if (screener_ && *screener_ == screener && overrides_ == overrides && vips_ == vips &&
        promotionSenders_ == promotionSenders)
        return;
    screener_ = screener;
    overrides_ = overrides;
    vips_ = vips;
    promotionSenders_ = promotionSenders;
    // These four go together: the maps hold indexes into the two vectors.
    senderOfEmail_.clear();
    senderOfAddress_.clear();
    addresses_.clear();
    senders_.clear();
}

std::uint32_t TriageSenders::senderOf(const std::string& email, const Screener& screener) {
    if (const auto found = senderOfEmail_.find(std::string_view(email)); found != senderOfEmail_.end())
        return found->second;
    std::uint32_t sender = noSender;
    if (auto address = normalizedAddress(email)) {
        // The new index is the size before the push, so senders_ and addresses_ must grow in step.
        const auto [slot, added] = senderOfAddress_.try_emplace(*address, static_cast<std::uint32_t>(senders_.size()));
        if (added) {
            Sender facts;
            facts.decided = screener.decidedVerdict(*address);
            facts.letThrough = screener.letsThrough(*address);
            senders_.push_back(facts);
            addresses_.push_back(std::move(*address));
        }
        sender = slot->second;
    }
    // noSender is stored as well, so an address that does not normalise is not tried again.
    senderOfEmail_.emplace(email, sender);
    return sender;
}

}  // namespace corvane
