#include "MessageRows/MessageSnapshot.h"

#include <utility>

namespace corvane {

MessageSnapshot::MessageSnapshot(std::vector<MessageSummary> messages)
    : storage_(std::make_shared<const std::vector<MessageSummary>>(std::move(messages))) {}

MessageSnapshot::MessageSnapshot(std::initializer_list<MessageSummary> messages)
    : MessageSnapshot(std::vector<MessageSummary>(messages)) {}

MessageSnapshot::MessageSnapshot(Storage storage) : storage_(std::move(storage)) {}

const std::vector<MessageSummary>& MessageSnapshot::get() const {
    static const std::vector<MessageSummary> none;
    return storage_ ? *storage_ : none;
}

}  // namespace corvane
