/*
 * Picks the folders to count, merges fresh counts with older ones and sorts a LIST-STATUS reply
 * into listings and counts. The functions share no state. Paths are compared byte for byte, except
 * that planning and status reading recognise the inbox in any letter case.
 */
#include "Protocols/FolderCountPlan.h"

#include <unordered_map>

#include "Protocols/IMAPValue.h"
#include "Support/Text.h"

namespace corvane::FolderCountPlan {

std::vector<std::string> fromListings(const std::vector<Mailbox>& listings,
                                      const std::unordered_set<std::string>& priorityPaths, bool fullSweep) {
    std::vector<std::string> plan;
    for (const Mailbox& mailbox : listings) {
        bool selectable = true;
        for (const std::string& attribute : mailbox.attributes) {
            if (text::equalsIgnoringAsciiCase(attribute, "\\Noselect") ||
                text::equalsIgnoringAsciiCase(attribute, "\\NonExistent")) {
                selectable = false;
                break;
            }
        }
        // Tested before fullSweep, so that neither a full sweep nor a priority path brings such a
        // mailbox in.
        if (!selectable) continue;
        if (fullSweep || mailbox.specialUse || IMAPValue::uppercased(mailbox.path) == "INBOX" ||
            priorityPaths.contains(mailbox.path)) {
            plan.push_back(mailbox.path);
        }
    }
    return plan;
}

std::vector<Mailbox> mergeCounts(const std::vector<Mailbox>& listed, const std::vector<Mailbox>& previous,
                                 const std::unordered_set<std::string>& refreshed) {
    std::unordered_map<std::string, const Mailbox*> known;
    // try_emplace leaves a key it already holds alone, so the first of two equal paths wins. The
    // pointers lead into previous, which must stay unchanged while known is used.
    for (const Mailbox& mailbox : previous) known.try_emplace(mailbox.path, &mailbox);

    std::vector<Mailbox> merged;
    merged.reserve(listed.size());
    for (const Mailbox& mailbox : listed) {
        Mailbox& kept = merged.emplace_back(mailbox);
        if (refreshed.contains(mailbox.path)) continue;
        // Only the two counts are taken over: a mailbox listed with 0 unread but known with 5 ends
        // with 5, while its other fields stay as newly listed.
        if (const auto found = known.find(mailbox.path); found != known.end()) {
            kept.unreadCount = found->second->unreadCount;
            kept.totalCount = found->second->totalCount;
        }
    }
    return merged;
}

ListStatusResult readListStatus(const std::vector<UntaggedResponse>& responses) {
    ListStatusResult result;
    for (const UntaggedResponse& response : responses) {
        if (const auto* listing = response.as<MailboxListing>()) {
            result.listings.push_back(*listing);
        } else if (const auto* status = response.as<UntaggedResponse::MailboxStatus>()) {
            // Without one common spelling, a STATUS for inbox and one for INBOX would make two
            // entries.
            std::string key = IMAPValue::uppercased(status->mailbox) == "INBOX" ? "INBOX" : status->mailbox;
            result.statuses.insert_or_assign(std::move(key), MailboxStatusInfo::fromItems(status->items));
        }
    }
    return result;
}

}  // namespace corvane::FolderCountPlan
