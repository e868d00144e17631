#include "MessageRows/SenderGroup.h"

#include <algorithm>

#include "Support/HashCombine.h"

namespace corvane {

const MessageThread& threadOf(const SharedThread& thread) {
    static const MessageThread none;
    return thread ? *thread : none;
}

const std::set<InboxTab>& SenderGroup::defaultTabs() {
    static const std::set<InboxTab> tabs{InboxTab::updates, InboxTab::paperTrail};
    return tabs;
}

std::vector<std::string> SenderGroup::defaultTabNames() {
    std::vector<std::string> names;
    for (const InboxTab tab : defaultTabs()) names.emplace_back(tab.rawValue());
    std::sort(names.begin(), names.end());
    return names;
}

std::string SenderGroup::idFor(std::string_view sender) {
    std::string id(idPrefix);
    id.append(sender);
    return id;
}

std::optional<std::string> SenderGroup::senderFromGroupID(std::string_view id) {
    if (!isGroupID(id)) return std::nullopt;
    return std::string(id.substr(idPrefix.size()));
}

const MessageSummary& SenderGroup::latest() const {
    static const MessageSummary none;
    if (threads.empty()) return none;
    const MessageThread& first = threadOf(threads.front());
    return first.messages.empty() ? none : first.messages.back();
}

std::vector<MessageSummary> SenderGroup::messages() const {
    std::vector<MessageSummary> out;
    for (const SharedThread& thread : threads) {
        const auto& messages = threadOf(thread).messages;
        out.insert(out.end(), messages.begin(), messages.end());
    }
    return out;
}

bool operator==(const SenderGroup& a, const SenderGroup& b) {
    return a.sender == b.sender && a.name == b.name && a.expanded == b.expanded &&
           std::equal(a.threads.begin(), a.threads.end(), b.threads.begin(), b.threads.end(),
                      [](const SharedThread& x, const SharedThread& y) { return threadOf(x) == threadOf(y); });
}

}  // namespace corvane

std::size_t std::hash<corvane::SenderGroup>::operator()(const corvane::SenderGroup& value) const noexcept {
    std::size_t seed = std::hash<std::string>{}(value.sender);
    corvane::hashCombine(seed, std::hash<std::string>{}(value.name));
    for (const auto& thread : value.threads)
        corvane::hashCombine(seed, std::hash<corvane::MessageThread>{}(corvane::threadOf(thread)));
    corvane::hashCombine(seed, std::hash<bool>{}(value.expanded));
    return seed;
}
