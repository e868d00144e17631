#include "Accounts/EvictionProtection.h"

#include <set>
#include <unordered_map>

namespace corvane {

std::string EvictionProtection::mailboxToken(const Uuid& account, const std::string& mailbox) {
    std::string token;
    token.reserve(37 + mailbox.size());
    account.appendString(token);
    token += '\x1F';
    token += mailbox;
    return token;
}

EvictionProtection EvictionProtection::build(const std::vector<Uuid>& accounts, const MailCacheStorage& storage,
                                             const std::vector<CachedBody>& bodies,
                                             const std::vector<std::pair<Uuid, std::string>>& draftMailboxes,
                                             const std::map<std::string, PileEntry>& piles) {
    EvictionProtection protection;
    for (const auto& [account, mailbox] : draftMailboxes) protection.draftMailboxes.insert(mailboxToken(account, mailbox));

    std::unordered_set<std::string> cachedMailboxes;
    std::unordered_map<Uuid, std::set<std::string>> mailboxesByAccount;
    for (const CachedBody& body : bodies) {
        cachedMailboxes.insert(mailboxToken(body.account, body.mailbox));
        mailboxesByAccount[body.account].insert(body.mailbox);
    }

    std::unordered_set<Uuid> visited;
    for (const Uuid& account : accounts) {
        if (!visited.insert(account).second) continue;
        const auto found = mailboxesByAccount.find(account);
        if (found == mailboxesByAccount.end()) continue;
        for (const std::string& mailbox : found->second) {
            if (protection.draftMailboxes.contains(mailboxToken(account, mailbox))) continue;
            for (const MessageSummary& summary : storage.cachedSummaries(account, mailbox))
                if (summary.hasFlag("\\Flagged") || summary.hasFlag("\\Draft"))
                    protection.keys.insert(BodyKey{account, mailbox, summary.uid});
        }
    }

    for (const auto& [messageID, entry] : piles) {
        if (!entry.uid) continue;
        if (!cachedMailboxes.contains(mailboxToken(entry.accountID, entry.mailbox))) continue;
        protection.keys.insert(BodyKey{entry.accountID, entry.mailbox, *entry.uid});
    }
    return protection;
}

bool EvictionProtection::protects(const CachedBody& body) const {
    if (!draftMailboxes.empty()) {
        // One buffer per thread: an eviction asks once per cached body.
        thread_local std::string token;
        token.clear();
        body.account.appendString(token);
        token += '\x1F';
        token += body.mailbox;
        if (draftMailboxes.contains(token)) return true;
    }
    return keys.contains(body.key());
}

}  // namespace corvane
