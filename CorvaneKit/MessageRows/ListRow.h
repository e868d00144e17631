#pragma once
// One row of the message list's main part: a conversation, or a group of one sender's
// conversations. Rows are identified by text so that selections survive a recomputed list.
#include <cstddef>
#include <functional>
#include <string>
#include <variant>

#include "MessageRows/SenderGroup.h"

namespace corvane {

struct ListRow {
    // The cases in order: thread (0), group (1).
    using Value = std::variant<SharedThread, SenderGroup>;

    Value value;

    static ListRow thread(SharedThread thread) { return {Value(std::in_place_index<0>, std::move(thread))}; }
    static ListRow group(SenderGroup group) { return {Value(std::in_place_index<1>, std::move(group))}; }

    bool isGroup() const { return value.index() == 1; }
    // The conversation of a thread row; nullptr for a group row.
    const MessageThread* threadValue() const;
    // The group of a group row; nullptr for a thread row.
    const SenderGroup* groupValue() const;

    // A group row: the group's id. A thread row: the key of the conversation's first message, ""
    // for an empty conversation. Message keys begin with an account UUID or a mailbox path,
    // never with U+001F, so the two kinds never collide.
    std::string id() const;

    friend bool operator==(const ListRow& a, const ListRow& b);
};

}  // namespace corvane

template <>
struct std::hash<corvane::ListRow> {
    std::size_t operator()(const corvane::ListRow& value) const noexcept;
};
