#pragma once
// A list of messages that does not change, shared by reference: the base stage reads the store's
// loaded list and inbox lists through these on another thread, so handing them over copies no
// message. Made from a vector, it owns that vector; made from shared storage, it holds it.
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <span>
#include <vector>

#include "Accounts/MessageSummary.h"

namespace corvane {

class MessageSnapshot {
public:
    using Storage = std::shared_ptr<const std::vector<MessageSummary>>;

    MessageSnapshot() = default;
    MessageSnapshot(std::vector<MessageSummary> messages);  // NOLINT: a vector stands for its snapshot
    MessageSnapshot(std::initializer_list<MessageSummary> messages);
    explicit MessageSnapshot(Storage storage);

    const std::vector<MessageSummary>& get() const;
    operator std::span<const MessageSummary>() const { return get(); }  // NOLINT
    const Storage& storage() const { return storage_; }

    auto begin() const { return get().begin(); }
    auto end() const { return get().end(); }
    std::size_t size() const { return get().size(); }
    bool empty() const { return get().empty(); }
    const MessageSummary& operator[](std::size_t i) const { return get()[i]; }
    const MessageSummary& front() const { return get().front(); }

private:
    Storage storage_;
};

}  // namespace corvane
