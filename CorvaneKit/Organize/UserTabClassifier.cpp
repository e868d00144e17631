#include "Organize/UserTabClassifier.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "Accounts/SnoozeBook.h"
#include "Organize/ConditionMatcher.h"
#include "Support/Text.h"

namespace corvane::UserTabClassifier {

namespace {

// The choice for one conversation after another: the custom tabs readied once, and, for a whole
// list, the stored tabs indexed by hash once instead of searched per message.
class Chooser {
public:
    Chooser(std::span<const CustomTab> tabs, const StoredTabs& stored, std::optional<Uuid> accountID,
            bool indexStored)
        : tabs_(tabs), stored_(stored), accountID_(accountID) {
        matchers_.reserve(tabs.size());
        for (const CustomTab& tab : tabs) matchers_.emplace_back(tab.conditions);
        if (indexStored) {
            index_.reserve(stored.size());
            keys_.reserve(stored.size());
            for (const auto& entry : stored) {
                index_.emplace_back(std::hash<std::string_view>{}(entry.first), &entry);
                keys_.emplace_back(entry.first);
            }
            std::sort(index_.begin(), index_.end(),
                      [](const auto& a, const auto& b) { return a.first < b.first; });
        }
    }

    std::optional<TabTarget> decided(std::span<const MessageSummary> messages) {
        if (messages.empty()) return std::nullopt;
        if (const TabTarget* found = storedTab(messages)) return *found;
        return customTab(messages);
    }

private:
    // The newest message's stored tab that still names a tab; a stored custom tab that was
    // deleted lets an older message decide.
    const TabTarget* storedTab(std::span<const MessageSummary> messages) {
        if (stored_.empty()) return nullptr;
        for (auto message = messages.rbegin(); message != messages.rend(); ++message) {
            const TabTarget* target = lookUp(*message);
            if (!target) continue;
            const auto custom = target->customID();
            if (!custom || std::any_of(tabs_.begin(), tabs_.end(),
                                       [&](const CustomTab& tab) { return tab.id == *custom; }))
                return target;
        }
        return nullptr;
    }

    // The message's Message-ID key (SnoozeBook::keyFor) into a buffer kept from message to
    // message; false without one. An identifier beyond ASCII with nothing to trim is first
    // checked against the stored keys by its ASCII ends.
    bool keyOf(const MessageSummary& message) {
        if (!message.messageID) return false;
        const std::string_view id = *message.messageID;
        if (text::hasVisibleASCIIEnds(id) && !SnoozeBook::isPlainMessageID(id) && !mayBeStored(id))
            return false;
        return SnoozeBook::assignKey(key_, id);
    }

    // Lower-casing beyond ASCII is costly and most messages have no stored tab. Lower-casing
    // maps every ASCII character to its own lower case whatever surrounds it, so the key of an
    // identifier starts with its ASCII head and ends with its ASCII tail, lower-cased: without a
    // stored key of that shape there is nothing to find.
    bool mayBeStored(std::string_view id) {
        const auto isASCII = [](char c) { return static_cast<unsigned char>(c) < 0x80; };
        const auto headEnd = std::find_if_not(id.begin(), id.end(), isASCII);
        const auto tailBegin = std::find_if_not(id.rbegin(), id.rend(), isASCII).base();
        const std::string_view tail(tailBegin, id.end());
        head_.assign(id.begin(), headEnd);
        for (char& c : head_) c = text::asciiLower(c);
        const auto fits = [&](std::string_view key) {
            return key.size() >= head_.size() + tail.size() &&
                   text::equalsIgnoringAsciiCase(key.substr(key.size() - tail.size()), tail);
        };
        if (!keys_.empty()) {
            for (auto it = std::lower_bound(keys_.begin(), keys_.end(), std::string_view(head_));
                 it != keys_.end() && it->starts_with(head_); ++it)
                if (fits(*it)) return true;
            return false;
        }
        for (auto it = stored_.lower_bound(head_); it != stored_.end() && it->first.starts_with(head_); ++it)
            if (fits(it->first)) return true;
        return false;
    }

    const TabTarget* lookUp(const MessageSummary& message) {
        if (!keyOf(message)) return nullptr;
        const std::string& key = key_;
        if (!index_.empty()) {
            // Most messages have no stored tab: the hashes, in one compact array, settle that
            // without touching the entries.
            const std::size_t hash = std::hash<std::string_view>{}(key);
            auto it =
                std::lower_bound(index_.begin(), index_.end(), hash,
                                 [](const auto& entry, std::size_t value) { return entry.first < value; });
            for (; it != index_.end() && it->first == hash; ++it)
                if (it->second->first == key) return &it->second->second;
            return nullptr;
        }
        const auto found = stored_.find(key);
        return found == stored_.end() ? nullptr : &found->second;
    }

    std::optional<TabTarget> customTab(std::span<const MessageSummary> messages) {
        if (tabs_.empty()) return std::nullopt;
        const std::optional<Uuid> assumed =
            messages.back().accountID ? messages.back().accountID : accountID_;
        // Each message's texts are gathered once for all the tabs, into storage kept from one
        // conversation to the next.
        for (std::size_t i = 0; i < messages.size(); ++i) {
            if (i < texts_.size())
                texts_[i].reset(messages[i], assumed);
            else
                texts_.emplace_back(messages[i], assumed, &folds_);
        }
        const std::span<ConditionMatcher::Message> texts(texts_.data(), messages.size());
        for (std::size_t i = 0; i < tabs_.size(); ++i)
            if (matchers_[i].matchesAny(texts)) return TabTarget::custom(tabs_[i].id);
        return std::nullopt;
    }

    std::span<const CustomTab> tabs_;
    const StoredTabs& stored_;
    std::optional<Uuid> accountID_;
    std::vector<ConditionMatcher> matchers_;
    // (hash of the key, entry) for every stored tab, by hash.
    std::vector<std::pair<std::size_t, const StoredTabs::value_type*>> index_;
    // The stored keys in the map's order, for the searches by beginning.
    std::vector<std::string_view> keys_;
    std::string key_;
    std::string head_;
    ConditionMatcher::Folds folds_;
    std::vector<ConditionMatcher::Message> texts_;
};

}  // namespace

TabTarget tab(std::span<const MessageSummary> messages, std::span<const CustomTab> tabs,
              const StoredTabs& stored, std::optional<Uuid> accountID, InboxTab fallback) {
    return Chooser(tabs, stored, accountID, false).decided(messages).value_or(TabTarget::builtIn(fallback));
}

TabTarget tabComputingFallback(
    std::span<const MessageSummary> messages, std::span<const CustomTab> tabs, const StoredTabs& stored,
    std::optional<Uuid> accountID,
    const std::function<InboxTab(std::span<const MessageSummary>)>& computeFallback) {
    if (auto found = Chooser(tabs, stored, accountID, false).decided(messages)) return *found;
    return TabTarget::builtIn(computeFallback(messages));
}

std::vector<TabTarget> tabsForThreads(
    std::span<const MessageThread> threads, std::span<const CustomTab> tabs, const StoredTabs& stored,
    std::optional<Uuid> accountID,
    const std::function<InboxTab(std::span<const MessageSummary>)>& computeFallback) {
    Chooser chooser(tabs, stored, accountID, true);
    std::vector<TabTarget> out;
    out.reserve(threads.size());
    for (const MessageThread& thread : threads) {
        if (auto found = chooser.decided(thread.messages))
            out.push_back(*found);
        else
            out.push_back(TabTarget::builtIn(computeFallback(thread.messages)));
    }
    return out;
}

std::unordered_map<TabTarget, TabCount> counts(
    std::span<const MessageThread> threads, std::span<const CustomTab> tabs,
    const std::function<TabTarget(const MessageThread&)>& classify) {
    std::unordered_map<TabTarget, TabCount> out;
    for (const InboxTab builtIn : InboxTab::allCases()) out[TabTarget::builtIn(builtIn)];
    for (const CustomTab& tab : tabs) out[TabTarget::custom(tab.id)];
    for (const MessageThread& thread : threads) {
        TabCount& count = out[classify(thread)];
        ++count.conversations;
        if (thread.unreadCount() > 0) ++count.unread;
    }
    return out;
}

}  // namespace corvane::UserTabClassifier
