// The store's lookups about one person, for the people card.
#include <algorithm>
#include <set>

#include "MIME/NormalizedAddress.h"
#include "MailStore/core/MailStore.h"
#include "MessageList/PersonSummary.h"
#include "Support/Text.h"

namespace corvane {

PersonSummary MailStore::personSummary(std::string_view address) const {
    // Read where the lists are: a card opens over up to every loaded message.
    PersonSummary::Lists received;
    for (const auto& [account, list] : inboxLists()) received.emplace_back(list);
    // The list the person is looking at counts too, unless the inboxes already hold it.
    if (const auto& selected = selectedMailbox();
        selected && selected->accountID != MailboxRef::virtualAccountID() && !isInbox(*selected))
        received.emplace_back(messages());
    const auto sentLists = currentSentLists();
    PersonSummary::Lists sent;
    for (const auto& [account, list] : sentLists) sent.emplace_back(list);
    return PersonSummary(address, received, sent, 5);
}

std::pair<std::vector<PileEntry>, std::vector<FollowUp>> MailStore::triageItems(
    std::string_view address) const {
    const auto key = normalizedAddress(address);
    if (!key) return {};
    std::vector<PileEntry> piles;
    std::set<std::string> taken;
    for (const auto& [account, list] : inboxLists())
        for (const auto& message : list) {
            const auto& from = message.from;
            if (from.empty() || normalizedAddress(from.front().email) != key) continue;
            auto entry = books().piles.entry(message);
            if (!entry || entry->kind != PileKind::replyLater || !taken.insert(entry->messageID).second)
                continue;
            piles.push_back(std::move(*entry));
        }
    std::ranges::stable_sort(piles, {}, &PileEntry::added);
    std::vector<FollowUp> followUps;
    for (auto& item : books().followUps.sortedItems())
        if (std::ranges::any_of(item.recipients, [&](const std::string& recipient) {
                return normalizedAddress(recipient) == key ||
                       text::lowercased(recipient).find(*key) != std::string::npos;
            }))
            followUps.push_back(std::move(item));
    return {std::move(piles), std::move(followUps)};
}

}  // namespace corvane
