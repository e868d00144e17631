/*
 * Answers lookups on a computed list by scanning it linearly, with no index to keep in step when
 * the lists are patched.
 */
#include "MessageRows/ListRows.h"

namespace corvane {

const ListRows& ListRows::empty() {
    // Built on the first call and shared afterwards, so the returned reference stays valid.
    static const ListRows rows;
    return rows;
}

const SenderGroup* ListRows::group(std::string_view id) const {
    if (!SenderGroup::isGroupID(id)) return nullptr;
    // Cutting the prefix off once lets the loop compare senders without building each group's id.
    const std::string_view sender = id.substr(SenderGroup::idPrefix.size());
    for (const ListRow& row : rows)
        if (const SenderGroup* group = row.groupValue(); group && group->sender == sender) return group;
    return nullptr;
}

std::size_t ListRows::unreadCount() const {
    std::size_t count = 0;
    for (const SharedThread& thread : visible)
        if (threadOf(thread).unreadCount() > 0) ++count;
    return count;
}

SharedThread ListRows::threadContaining(std::string_view messageID) const {
    for (const auto* list : {&visible, &all})
        for (const SharedThread& thread : *list)
            if (threadOf(thread).contains(messageID)) return thread;
    return nullptr;
}

}  // namespace corvane
