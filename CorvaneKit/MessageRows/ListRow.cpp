/*
 * Reads a row through its variant: identity, equality and hash each look for a group first and
 * otherwise dereference threadValue(), which relies on the variant having just two cases.
 */
#include "MessageRows/ListRow.h"

#include "Support/HashCombine.h"

namespace corvane {

const MessageThread* ListRow::threadValue() const {
    const SharedThread* thread = std::get_if<0>(&value);
    return thread ? &threadOf(*thread) : nullptr;
}

const SenderGroup* ListRow::groupValue() const { return std::get_if<1>(&value); }

std::string ListRow::id() const {
    if (const SenderGroup* group = groupValue()) return group->id();
    const MessageThread& thread = *threadValue();
    return thread.messages.empty() ? std::string() : thread.messages.front().id();
}

bool operator==(const ListRow& a, const ListRow& b) {
    // Past this check both rows hold the same case, so b's pointer is non-null whenever a's is.
    if (a.value.index() != b.value.index()) return false;
    if (const SenderGroup* group = a.groupValue()) return *group == *b.groupValue();
    return *a.threadValue() == *b.threadValue();
}

}  // namespace corvane

std::size_t std::hash<corvane::ListRow>::operator()(const corvane::ListRow& value) const noexcept {
    // Mixes in the case and then the content, the parts operator== compares, so equal rows hash
    // equally.
    std::size_t seed = std::hash<std::size_t>{}(value.value.index());
    if (const corvane::SenderGroup* group = value.groupValue())
        corvane::hashCombine(seed, std::hash<corvane::SenderGroup>{}(*group));
    else
        corvane::hashCombine(seed, std::hash<corvane::MessageThread>{}(*value.threadValue()));
    return seed;
}
