#include "MessageRows/ListProjection.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "MIME/NormalizedAddress.h"
#include "MessageList/MessageThreader.h"
#include "MessageList/UnifiedInbox.h"
#include "Triage/Screener.h"
#include "Triage/SmartTabClassifier.h"

namespace corvane::ListProjection {

namespace {

// The screener's verdicts over the working list: the corpus (further mail, then every loaded
// message, hidden or not) teaches it the senders and conversations the user already knows.
void dropScreened(std::vector<MessageSummary>& list, const ListBaseInput& input) {
    std::vector<MessageSummary> joined;
    const std::vector<MessageSummary>* corpus = &input.messages;
    if (!input.screenerCorpus.empty()) {
        joined.reserve(input.screenerCorpus.size() + input.messages.size());
        joined = input.screenerCorpus;
        joined.insert(joined.end(), input.messages.begin(), input.messages.end());
        corpus = &joined;
    }
    const Screener screener =
        Screener(input.screenerBook, input.myAddresses, Screener::grandfatheredSenders(*corpus, input.screenerBook),
                 input.vips)
            .withConversations(*corpus);
    std::erase_if(list, [&](const MessageSummary& message) {
        const ScreenerVerdict verdict = screener.verdict(message);
        return verdict != ScreenerVerdict::inbox && verdict != ScreenerVerdict::promotions;
    });
}

std::vector<MessageThread> conversationsOf(std::vector<MessageSummary> list, const ListBaseInput& input) {
    if (input.unified) return UnifiedInbox::threads(std::move(list), input.conversations);
    if (input.conversations) return MessageThreader::threads(std::move(list));
    std::vector<MessageThread> threads;
    threads.reserve(list.size());
    for (MessageSummary& message : list) {
        MessageThread thread;
        thread.messages.push_back(std::move(message));
        threads.push_back(std::move(thread));
    }
    return threads;
}

// Conversations whose snooze has ended first, the latest return first (ties keep their order),
// then the others; moved, not copied.
void liftReturned(std::vector<MessageThread>& threads, const SnoozeIndex& snoozes, Date now) {
    if (!snoozes.hasEntries()) return;
    std::vector<std::pair<Date, std::size_t>> lifted;
    for (std::size_t i = 0; i < threads.size(); ++i)
        if (const auto returned = snoozes.returnDate(threads[i].messages, now)) lifted.emplace_back(*returned, i);
    if (lifted.empty()) return;
    std::stable_sort(lifted.begin(), lifted.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<bool> isLifted(threads.size(), false);
    for (const auto& entry : lifted) isLifted[entry.second] = true;
    std::vector<MessageThread> ordered;
    ordered.reserve(threads.size());
    for (const auto& entry : lifted) ordered.push_back(std::move(threads[entry.second]));
    for (std::size_t i = 0; i < threads.size(); ++i)
        if (!isLifted[i]) ordered.push_back(std::move(threads[i]));
    threads = std::move(ordered);
}

}  // namespace

ListBase base(const ListBaseInput& input) {
    // A search shows snoozed, muted and screened mail too.
    std::vector<MessageSummary> list =
        input.searching ? input.messages : input.snoozes.visibleMessages(input.messages, input.now);
    if (!input.searching && input.inboxView) {
        if (!input.mutes.entries().empty())
            std::erase_if(list, [&](const MessageSummary& message) { return input.mutes.isMuted(message); });
        if (input.screenerBook.isEnabled() || !input.screenerBook.decisions.empty()) dropScreened(list, input);
    }

    std::vector<MessageThread> threads = conversationsOf(std::move(list), input);
    liftReturned(threads, input.snoozes, input.now);

    ListBase out;
    if (!input.inboxView) {
        out.tabs.assign(threads.size(), InboxTab::primary);
    } else {
        const auto promotionSenders = input.screenerBook.promotionSenders();
        out.tabs.reserve(threads.size());
        for (const MessageThread& thread : threads)
            out.tabs.push_back(SmartTabClassifier::tabForMessages(thread.messages, input.tabOverrides, input.vips,
                                                                  promotionSenders));
        if (!input.customTabs.empty() || !input.tabAssignments.empty()) {
            // The classifier walks the conversations in order and asks for the fallback of those
            // nothing else decides: find its position from the messages it hands back.
            std::size_t next = 0;
            const auto fallback = [&](std::span<const MessageSummary> messages) {
                while (next < threads.size() && threads[next].messages.data() != messages.data()) ++next;
                return next < threads.size() ? out.tabs[next] : InboxTab(InboxTab::primary);
            };
            out.targets = UserTabClassifier::tabsForThreads(threads, input.customTabs, input.tabAssignments,
                                                            input.account, fallback);
        }
    }
    out.threads.reserve(threads.size());
    for (MessageThread& thread : threads) out.threads.push_back(std::make_shared<const MessageThread>(std::move(thread)));
    return out;
}

namespace {

// What the rows stage asks of one conversation, found in one walk over its messages.
struct Traits {
    bool unread = false;
    bool flagged = false;
    bool attachments = false;
    bool vip = false;
    bool kept = false;

    bool passes(QuickFilter filter) const {
        switch (filter) {
            case QuickFilter::all: return true;
            case QuickFilter::unread: return unread;
            case QuickFilter::flagged: return flagged;
            case QuickFilter::attachments: return attachments;
            case QuickFilter::vips: return vip;
        }
        return false;
    }
};

// The kept message keys, with the UIDs they end in: a message's key is built only when its UID
// is one of them, so a long list costs no key per message.
class Keeping {
public:
    explicit Keeping(const std::set<std::string>& keys) : keys_(keys) {
        for (const std::string& key : keys) {
            const std::size_t cut = key.rfind(MessageSummary::keySeparator);
            const std::string_view digits = cut == std::string::npos ? std::string_view() : std::string_view(key).substr(cut + 1);
            std::uint32_t uid = 0;
            const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), uid);
            if (error == std::errc() && end == digits.data() + digits.size() && !digits.empty()) uids_.insert(uid);
        }
    }

    bool holds(const MessageSummary& message) const {
        return !uids_.empty() && uids_.contains(message.uid) && keys_.contains(message.id());
    }

private:
    const std::set<std::string>& keys_;
    std::unordered_set<std::uint32_t> uids_;
};

Traits traitsOf(const MessageThread& thread, const VIPList& vips, const Keeping& keeping) {
    Traits traits;
    for (const MessageSummary& message : thread.messages) {
        traits.unread = traits.unread || !message.isSeen();
        traits.flagged = traits.flagged || message.isFlagged();
        traits.attachments = traits.attachments || message.hasAttachments;
        traits.vip = traits.vip || vips.matches(message);
        traits.kept = traits.kept || keeping.holds(message);
    }
    return traits;
}

// The group key of a conversation: the normalised first sender of its newest message, else
// U+001F and its first message's key, which no other conversation shares.
std::string senderKey(const MessageThread& thread) {
    const MessageSummary& latest = thread.messages.back();
    if (!latest.from.empty())
        if (auto address = normalizedAddress(latest.from.front().email)) return std::move(*address);
    std::string key(1, MessageSummary::keySeparator);
    key += thread.messages.front().id();
    return key;
}

std::string senderName(const MessageThread& thread) {
    const MessageSummary& latest = thread.messages.back();
    if (latest.from.empty()) return "(no sender)";
    const MailAddress& sender = latest.from.front();
    return sender.name && !sender.name->empty() ? *sender.name : sender.email;
}

}  // namespace

ListRows rows(const ListBase& base, const ListRowsOptions& options) {
    ListRows out;
    const std::size_t count = base.threads.size();
    const Keeping keeping(options.keeping);
    const TabTarget selected =
        options.customTab ? TabTarget::custom(*options.customTab) : TabTarget::builtIn(options.tab);
    const bool pinsMatter = options.pinsApply && !options.pins.entries.empty();

    for (const InboxTab tab : InboxTab::allCases()) out.targetCounts[TabTarget::builtIn(tab)];
    for (const QuickFilter filter : QuickFilter::allCases()) out.filterCounts[filter] = 0;

    // Scope: the selected tab's conversations, and pinned or kept ones of other tabs. The
    // counts cover every conversation.
    std::vector<std::size_t> scope;
    std::vector<Traits> traits(count);
    std::vector<char> pinned(count, 0);
    scope.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const MessageThread& thread = threadOf(base.threads[i]);
        traits[i] = traitsOf(thread, options.vips, keeping);
        const TabTarget target = base.target(static_cast<std::ptrdiff_t>(i));
        ListRows::Count& tally = out.targetCounts[target];
        ++tally.rows;
        if (traits[i].unread) ++tally.unread;
        pinned[i] = pinsMatter && options.pins.isPinned(thread);
        if (!options.showsTabs || target == selected) {
            scope.push_back(i);
            for (const QuickFilter filter : QuickFilter::allCases())
                if (traits[i].passes(filter)) ++out.filterCounts[filter];
        } else if (pinned[i] || traits[i].kept) {
            scope.push_back(i);
        }
    }

    // Quick filter, then the sections.
    const bool vipSection = options.vipsFirst && !options.vips.isEmpty();
    std::vector<std::size_t> rest;
    rest.reserve(scope.size());
    for (const std::size_t i : scope) {
        if (!traits[i].passes(options.quickFilter) && !traits[i].kept) continue;
        if (pinned[i])
            out.pinned.push_back(base.threads[i]);
        else if (vipSection && traits[i].vip)
            out.vips.push_back(base.threads[i]);
        else
            rest.push_back(i);
    }
    out.pinnedOpen = !options.pinnedFolded || std::any_of(out.pinned.begin(), out.pinned.end(), [&](const SharedThread& t) {
                         return std::any_of(t->messages.begin(), t->messages.end(),
                                            [&](const MessageSummary& m) { return keeping.holds(m); });
                     });

    out.visible.reserve(out.vips.size() + out.pinned.size() + rest.size());
    out.visible = out.vips;
    if (out.pinnedOpen) out.visible.insert(out.visible.end(), out.pinned.begin(), out.pinned.end());

    out.rows.reserve(rest.size());
    if (!options.groupBySender) {
        for (const std::size_t i : rest) {
            out.rows.push_back(ListRow::thread(base.threads[i]));
            out.visible.push_back(base.threads[i]);
        }
    } else {
        struct Key {
            std::string sender;
            std::string name;
            std::vector<std::size_t> threads;
        };
        std::vector<Key> keys;
        std::unordered_map<std::string, std::size_t> positions;
        for (const std::size_t i : rest) {
            const MessageThread& thread = threadOf(base.threads[i]);
            if (thread.messages.empty()) continue;  // never made by the base stage
            std::string sender = senderKey(thread);
            const auto [found, isNew] = positions.try_emplace(sender, keys.size());
            if (isNew) keys.push_back({std::move(sender), senderName(thread), {}});
            keys[found->second].threads.push_back(i);
        }
        for (Key& key : keys) {
            if (key.threads.size() == 1) {
                out.rows.push_back(ListRow::thread(base.threads[key.threads.front()]));
                out.visible.push_back(base.threads[key.threads.front()]);
                continue;
            }
            SenderGroup group;
            group.threads.reserve(key.threads.size());
            bool kept = false;
            for (const std::size_t i : key.threads) {
                group.threads.push_back(base.threads[i]);
                kept = kept || traits[i].kept;
            }
            group.expanded = kept || options.expandedGroups.contains(SenderGroup::idFor(key.sender));
            if (group.expanded) out.visible.insert(out.visible.end(), group.threads.begin(), group.threads.end());
            group.name = key.name.empty() ? key.sender : std::move(key.name);
            group.sender = std::move(key.sender);
            out.rows.push_back(ListRow::group(std::move(group)));
        }
    }

    for (const InboxTab tab : InboxTab::allCases()) out.tabCounts[tab] = out.targetCounts[TabTarget::builtIn(tab)];

    out.all.reserve(out.vips.size() + out.pinned.size() + rest.size());
    out.all = out.vips;
    out.all.insert(out.all.end(), out.pinned.begin(), out.pinned.end());
    for (const std::size_t i : rest) out.all.push_back(base.threads[i]);
    return out;
}

}  // namespace corvane::ListProjection
