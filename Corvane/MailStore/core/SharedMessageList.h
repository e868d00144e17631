#pragma once
// The store's loaded messages, kept in shared storage: the list's base stage takes them as a
// snapshot (no copy) and reads it on the background executor, while the store goes on. A change
// made while a snapshot is out copies the list first, so no snapshot ever sees it change.
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "Accounts/MessageSummary.h"
#include "MessageRows/MessageSnapshot.h"

namespace corvane {

class SharedMessageList {
public:
    SharedMessageList() : storage_(std::make_shared<std::vector<MessageSummary>>()) {}

    const std::vector<MessageSummary>& get() const { return *storage_; }
    operator const std::vector<MessageSummary>&() const { return *storage_; }  // NOLINT
    auto begin() const { return storage_->cbegin(); }
    auto end() const { return storage_->cend(); }
    std::size_t size() const { return storage_->size(); }
    bool empty() const { return storage_->empty(); }
    const MessageSummary& operator[](std::size_t i) const { return (*storage_)[i]; }

    // The list to change in place: copied first while a snapshot shares it. Only the owner's
    // thread takes snapshots, so a count of one cannot grow behind its back.
    std::vector<MessageSummary>& edit() {
        if (storage_.use_count() > 1) storage_ = std::make_shared<std::vector<MessageSummary>>(*storage_);
        return *storage_;
    }
    // Puts `messages` in place of the list; returns the list they replace when nothing else
    // holds it (else empty), for the caller to free where it likes.
    std::vector<MessageSummary> replace(std::vector<MessageSummary> messages) {
        auto next = std::make_shared<std::vector<MessageSummary>>(std::move(messages));
        std::swap(storage_, next);
        if (next.use_count() > 1) return {};
        return std::move(*next);
    }
    MessageSnapshot snapshot() const { return MessageSnapshot(MessageSnapshot::Storage(storage_)); }

private:
    std::shared_ptr<std::vector<MessageSummary>> storage_;
};

}  // namespace corvane
