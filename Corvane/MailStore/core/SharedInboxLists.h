#pragma once
// The store's per-account inbox lists, kept in shared storage with a revision: the list's base
// key holds the revision instead of the lists, and the base stage takes the lists as a snapshot
// (no copy) to read on the background executor. Every change goes through edit(), which moves
// the revision on and copies the lists first only while a snapshot shares them.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "Accounts/MessageSummary.h"
#include "Support/Uuid.h"

namespace corvane {

class SharedInboxLists {
public:
    using Lists = std::map<Uuid, std::vector<MessageSummary>>;

    SharedInboxLists() : storage_(std::make_shared<Lists>()) {}

    const Lists& get() const { return *storage_; }
    auto begin() const { return storage_->cbegin(); }
    auto end() const { return storage_->cend(); }
    auto find(const Uuid& account) const { return storage_->find(account); }
    bool contains(const Uuid& account) const { return storage_->contains(account); }
    const std::vector<MessageSummary>& at(const Uuid& account) const { return storage_->at(account); }
    std::size_t size() const { return storage_->size(); }

    // The lists to change in place. Only the owner's thread takes snapshots, so a count of one
    // cannot grow behind its back.
    Lists& edit() {
        if (storage_.use_count() > 1) storage_ = std::make_shared<Lists>(*storage_);
        ++revision_;
        return *storage_;
    }
    // Moves on with every edit(); never 0, which a key holds for no lists.
    std::uint64_t revision() const { return revision_; }
    std::shared_ptr<const Lists> snapshot() const { return storage_; }

private:
    std::shared_ptr<Lists> storage_;
    std::uint64_t revision_ = 1;
};

}  // namespace corvane
