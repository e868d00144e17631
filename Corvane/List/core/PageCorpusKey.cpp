/*
 * Takes the key's fields from the store's present state and hashes all of them, so equal keys hash
 * alike.
 */
#include "List/core/PageCorpusKey.h"

#include <functional>

#include "MailStore/core/MailStore.h"

namespace corvane {

namespace {

// The seed's earlier value feeds each step, so the order of the mixed values matters.
void mixPageKey(std::size_t& seed, std::size_t value) { seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2); }

}  // namespace

PageCorpusKey PageCorpusKey::of(const MailStore& store) {
    PageCorpusKey key;
    const auto& lists = store.inboxLists();
    for (const auto& account : store.accounts()) {
        // An account without a list adds zeros instead of being skipped, which keeps both vectors
        // in step with the accounts. An empty list gives the same zeros.
        const auto list = lists.find(account.id);
        const bool listed = list != lists.end();
        key.counts.push_back(listed ? static_cast<std::int64_t>(list->second.size()) : 0);
        key.newest.push_back(listed && !list->second.empty() ? list->second.front().uid : 0);
    }
    key.messages = static_cast<std::int64_t>(store.messages().size());
    key.scope = store.visibleAccountIDs();
    return key;
}

std::size_t PageCorpusKey::hash() const {
    std::size_t seed = 0;
    // Each vector's length goes in ahead of its elements, marking where one ends and the next
    // begins.
    mixPageKey(seed, counts.size());
    for (const auto count : counts) mixPageKey(seed, std::hash<std::int64_t>{}(count));
    mixPageKey(seed, newest.size());
    for (const auto uid : newest) mixPageKey(seed, std::hash<std::uint32_t>{}(uid));
    mixPageKey(seed, std::hash<std::int64_t>{}(messages));
    mixPageKey(seed, scope.size());
    for (const auto& id : scope) mixPageKey(seed, std::hash<Uuid>{}(id));
    return seed;
}

}  // namespace corvane
