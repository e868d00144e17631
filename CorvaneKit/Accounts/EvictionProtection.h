#pragma once
// The cached bodies an eviction must keep: every body of a draft mailbox, flagged and draft
// messages (as their cached summaries say), and messages in a pile.
#include <map>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "Accounts/BodyKey.h"
#include "Accounts/CachedBody.h"
#include "Accounts/MailCacheStorage.h"
#include "Accounts/PileEntry.h"
#include "Support/Uuid.h"

namespace corvane {

struct EvictionProtection {
    std::unordered_set<std::string> draftMailboxes;  // mailboxToken of each protected mailbox
    std::unordered_set<BodyKey> keys;                // single protected bodies

    // The account's upper-case UUID, U+001F, the mailbox path.
    static std::string mailboxToken(const Uuid& account, const std::string& mailbox);

    // Reads the cached summaries once per mailbox that has cached bodies, belongs to one of the
    // given accounts and is not a draft mailbox; protects the bodies of flagged and draft
    // messages there (flags compared ignoring case), and of pile entries with a UID whose
    // mailbox has cached bodies.
    static EvictionProtection build(const std::vector<Uuid>& accounts, const MailCacheStorage& storage,
                                    const std::vector<CachedBody>& bodies,
                                    const std::vector<std::pair<Uuid, std::string>>& draftMailboxes,
                                    const std::map<std::string, PileEntry>& piles);

    bool protects(const CachedBody& body) const;

    friend bool operator==(const EvictionProtection&, const EvictionProtection&) = default;
};

}  // namespace corvane
