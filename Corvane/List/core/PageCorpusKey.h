#pragma once
// A small summary of the store's mail that a list page builds its contents from: the size and
// newest message of each account's inbox list, the size of the loaded list and the accounts in
// view. A page builds again only when this changes, not at every flag or selection change.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Support/Uuid.h"

namespace corvane {

class MailStore;

struct PageCorpusKey {
    std::vector<std::int64_t> counts;   // per account, in the store's order: its inbox list's length
    std::vector<std::uint32_t> newest;  // per account: the UID of its inbox list's first message, or 0
    std::int64_t messages = 0;          // the loaded list of the selected mailbox
    std::vector<Uuid> scope;            // the accounts the selected profile shows

    static PageCorpusKey of(const MailStore& store);
    std::size_t hash() const;

    friend bool operator==(const PageCorpusKey&, const PageCorpusKey&) = default;
};

}  // namespace corvane

template <>
struct std::hash<corvane::PageCorpusKey> {
    std::size_t operator()(const corvane::PageCorpusKey& key) const noexcept { return key.hash(); }
};
