/*
 * Ranks the people in sent mail by how many messages went to them. Normalized addresses are the
 * keys throughout: they exclude the user's own addresses, stop double counting within a message
 * and merge spellings into one Tally. The tallies are then sorted through pointers, and the
 * records of the first ones, up to limit, are copied out.
 */
#include "Surfaces/FrequentRecipients.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <set>

#include "MIME/NormalizedAddress.h"
#include "Support/Date.h"

namespace corvane::FrequentRecipients {
namespace {

struct Tally {
    std::string normalized;
    std::int64_t count = 0;
    Date lastSeen = Date::min();
    MailAddress record;
};

bool hasName(const MailAddress& address) { return address.name && !address.name->empty(); }

}  // namespace

std::vector<MailAddress> top(std::span<const MessageSummary> sent, std::span<const std::string> ownAddresses,
                             std::size_t limit) {
    std::set<std::string> excluded;
    for (const auto& own : ownAddresses) {
        if (auto normalized = normalizedAddress(own)) excluded.insert(std::move(*normalized));
    }

    std::map<std::string, Tally> tallies;
    for (const MessageSummary& message : sent) {
        std::set<std::string> seenHere;
        for (const auto* list : {&message.to, &message.cc}) {
            for (const MailAddress& recipient : *list) {
                auto normalized = normalizedAddress(recipient.email);
                if (!normalized || excluded.contains(*normalized) || !seenHere.insert(*normalized).second) continue;
                // A new tally starts at count 0 and Date::min(), so the first message goes through
                // the same update as later ones.
                auto [it, added] = tallies.try_emplace(*normalized, Tally{*normalized, 0, Date::min(), recipient});
                Tally& tally = it->second;
                ++tally.count;
                if (message.date >= tally.lastSeen) {
                    tally.lastSeen = message.date;
                    // After a named record from March, a bare address from May moves lastSeen on
                    // but leaves the named record in place.
                    if (hasName(recipient) || !hasName(tally.record)) tally.record = recipient;
                }
            }
        }
    }

    // The pointers stay valid because tallies is not changed from here on.
    std::vector<const Tally*> ordered;
    ordered.reserve(tallies.size());
    for (const auto& [key, tally] : tallies) ordered.push_back(&tally);
    std::ranges::sort(ordered, [](const Tally* a, const Tally* b) {
        if (a->count != b->count) return a->count > b->count;
        if (a->lastSeen != b->lastSeen) return a->lastSeen > b->lastSeen;
        // Normalized addresses are unique among the tallies, so no two compare equal and the order
        // is fixed.
        return a->normalized < b->normalized;
    });
    std::vector<MailAddress> out;
    for (std::size_t i = 0; i < ordered.size() && i < limit; ++i) out.push_back(ordered[i]->record);
    return out;
}

}  // namespace corvane::FrequentRecipients
