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
#include "Support/Text.h"
#include "MessageList/MessageThreader.h"
#include "MessageList/UnifiedInbox.h"
#include "Triage/Screener.h"
#include "Triage/SmartTabClassifier.h"

namespace corvane::ListProjection {

namespace {

// The books' Message-ID key (SnoozeBook::keyFor: trimmed, lower-cased) written into one buffer
// kept from message to message. An identifier that is ASCII without a blank at either end is only
// lower-cased, so the usual case costs no allocation; anything else goes through keyFor itself.
class KeyBuffer {
public:
    // The key, valid until the next call; nullptr when the identifier gives none.
    const std::string* key(std::string_view id) {
        const auto visible = [](char c) { return c > ' ' && c < 0x7F; };
        if (!id.empty() && visible(id.front()) && visible(id.back()) && text::isASCII(id)) {
            key_.assign(id);
            for (char& c : key_) c = text::asciiLower(c);
            return &key_;
        }
        auto key = SnoozeBook::keyFor(id);
        if (!key) return nullptr;
        key_ = std::move(*key);
        return &key_;
    }

private:
    std::string key_;
};

// MuteBook::isMuted without a fresh list of keys per message: some key of the message (its
// Message-ID, In-Reply-To or a References entry) is in the mute index.
bool isMuted(const MessageSummary& message, const MuteBook& mutes, KeyBuffer& keys) {
    const auto hit = [&](const std::string& id) {
        const std::string* key = keys.key(id);
        return key && mutes.index().contains(*key);
    };
    if (message.messageID && hit(*message.messageID)) return true;
    if (message.inReplyTo && hit(*message.inReplyTo)) return true;
    if (message.references)
        for (const std::string& reference : *message.references)
            if (hit(reference)) return true;
    return false;
}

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
        if (!input.mutes.entries().empty()) {
            KeyBuffer keys;
            std::erase_if(list, [&](const MessageSummary& message) { return isMuted(message, input.mutes, keys); });
        }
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

// VIPList::matches with the answer kept per sender address as written: a list has far fewer
// senders than messages, and each answer costs a normalisation.
class VIPSenders {
public:
    explicit VIPSenders(const VIPList& vips) : vips_(vips) {}

    bool matches(const MessageSummary& message) {
        if (vips_.isEmpty()) return false;
        for (const MailAddress& sender : message.from) {
            const auto [found, isNew] = known_.try_emplace(sender.email, false);
            if (isNew) found->second = vips_.contains(sender);
            if (found->second) return true;
        }
        return false;
    }

private:
    const VIPList& vips_;
    // Views into the messages, which outlive the stage.
    std::unordered_map<std::string_view, bool> known_;
};

// PinBook::isPinned without a fresh key per message.
bool isPinned(const MessageThread& thread, const PinBook& pins, KeyBuffer& keys) {
    for (const MessageSummary& message : thread.messages)
        if (message.messageID)
            if (const std::string* key = keys.key(*message.messageID); key && pins.entries.contains(*key)) return true;
    return false;
}

// What every conversation needs for the counts: unread and kept.
Traits countedTraits(const MessageThread& thread, const Keeping& keeping) {
    Traits traits;
    for (const MessageSummary& message : thread.messages) {
        traits.unread = traits.unread || !message.isSeen();
        traits.kept = traits.kept || keeping.holds(message);
    }
    return traits;
}

// The rest, for the conversations the filters look at. A list that does not fit the caches pays
// for every message it reads, so conversations of other tabs are spared this.
void addFilterTraits(Traits& traits, const MessageThread& thread, VIPSenders& vips) {
    for (const MessageSummary& message : thread.messages) {
        traits.flagged = traits.flagged || message.isFlagged();
        traits.attachments = traits.attachments || message.hasAttachments;
        traits.vip = traits.vip || vips.matches(message);
    }
}

// The sender groups of the main list, in order of first appearance. A list has far fewer senders
// than conversations, so each sender address as written is normalised once.
class SenderGroups {
public:
    struct Key {
        std::string sender;
        std::string name;
        std::vector<std::size_t> threads;  // positions in the base
    };

    // Files the conversation at `position` under the first sender of its newest message, or
    // under a key of its own (U+001F and its first message's key) without a usable one.
    void add(std::size_t position, const MessageThread& thread) {
        const MessageSummary& latest = thread.messages.back();
        std::size_t slot = unusable;
        if (!latest.from.empty()) {
            const std::string& email = latest.from.front().email;
            const auto [cached, isNew] = slotOfEmail_.try_emplace(email, unusable);
            if (isNew)
                if (auto address = normalizedAddress(email)) cached->second = slotFor(std::move(*address), latest);
            slot = cached->second;
        }
        if (slot == unusable) {
            std::string own(1, MessageSummary::keySeparator);
            own += thread.messages.front().id();
            slot = slotFor(std::move(own), latest);
        }
        keys_[slot].threads.push_back(position);
    }

    std::vector<Key>& keys() { return keys_; }

private:
    static constexpr std::size_t unusable = static_cast<std::size_t>(-1);

    // The first conversation of a key names it: the display name, else the address as written;
    // "(no sender)" without a sender.
    std::size_t slotFor(std::string sender, const MessageSummary& latest) {
        const auto [found, isNew] = slotOfSender_.try_emplace(sender, keys_.size());
        if (isNew) {
            std::string name = "(no sender)";
            if (!latest.from.empty()) {
                const MailAddress& first = latest.from.front();
                name = first.name && !first.name->empty() ? *first.name : first.email;
            }
            keys_.push_back({std::move(sender), std::move(name), {}});
        }
        return found->second;
    }

    std::vector<Key> keys_;
    std::unordered_map<std::string, std::size_t> slotOfSender_;
    // Views into the messages, which outlive the stage.
    std::unordered_map<std::string_view, std::size_t> slotOfEmail_;
};

}  // namespace

// One pass over the conversations does the counts, the scope, the quick filter and the sections,
// and files the main list's conversations under their senders: a long list does not fit the
// caches, and each message is read while it is at hand.
ListRows rows(const ListBase& base, const ListRowsOptions& options) {
    ListRows out;
    const std::size_t count = base.threads.size();
    const Keeping keeping(options.keeping);
    const TabTarget selected =
        options.customTab ? TabTarget::custom(*options.customTab) : TabTarget::builtIn(options.tab);
    const bool pinsMatter = options.pinsApply && !options.pins.entries.empty();
    const bool vipSection = options.vipsFirst && !options.vips.isEmpty();

    VIPSenders vips(options.vips);
    KeyBuffer keys;
    // The targets in order of first use, the built-in ones first: a list has only a few, so a
    // short walk beats hashing every conversation's target.
    std::vector<std::pair<TabTarget, ListRows::Count>> targetCounts;
    for (const InboxTab tab : InboxTab::allCases()) targetCounts.emplace_back(TabTarget::builtIn(tab), ListRows::Count{});
    std::int64_t filterCounts[5] = {0, 0, 0, 0, 0};

    std::vector<std::size_t> rest;  // the main list's conversations
    std::vector<char> kept(count, 0);
    SenderGroups groups;
    for (std::size_t i = 0; i < count; ++i) {
        const MessageThread& thread = threadOf(base.threads[i]);
        Traits traits = countedTraits(thread, keeping);
        kept[i] = traits.kept;

        // Every conversation counts under its target.
        const TabTarget target = base.target(static_cast<std::ptrdiff_t>(i));
        auto tally = std::find_if(targetCounts.begin(), targetCounts.end(),
                                  [&](const auto& entry) { return entry.first == target; });
        if (tally == targetCounts.end()) tally = targetCounts.emplace(targetCounts.end(), target, ListRows::Count{});
        ++tally->second.rows;
        if (traits.unread) ++tally->second.unread;

        // Scope: the selected tab's conversations (which alone feed the filter counts), and
        // pinned or kept ones of other tabs.
        bool pinned = false;
        if (!options.showsTabs || target == selected) {
            addFilterTraits(traits, thread, vips);
            for (const QuickFilter filter : QuickFilter::allCases())
                if (traits.passes(filter)) ++filterCounts[static_cast<int>(filter)];
            pinned = pinsMatter && isPinned(thread, options.pins, keys);
        } else {
            pinned = pinsMatter && isPinned(thread, options.pins, keys);
            if (!pinned && !traits.kept) continue;
            addFilterTraits(traits, thread, vips);
        }

        // Quick filter, then the sections.
        if (!traits.passes(options.quickFilter) && !traits.kept) continue;
        if (pinned) {
            out.pinned.push_back(base.threads[i]);
        } else if (vipSection && traits.vip) {
            out.vips.push_back(base.threads[i]);
        } else {
            rest.push_back(i);
            if (options.groupBySender && !thread.messages.empty()) groups.add(i, thread);
        }
    }

    for (const QuickFilter filter : QuickFilter::allCases()) out.filterCounts[filter] = filterCounts[static_cast<int>(filter)];
    for (const auto& [target, tally] : targetCounts) out.targetCounts.emplace(target, tally);
    for (std::size_t t = 0; t < InboxTab::allCases().size(); ++t)
        out.tabCounts[InboxTab::allCases()[t]] = targetCounts[t].second;

    out.pinnedOpen = !options.pinnedFolded || std::any_of(out.pinned.begin(), out.pinned.end(), [&](const SharedThread& t) {
                         return std::any_of(t->messages.begin(), t->messages.end(),
                                            [&](const MessageSummary& m) { return keeping.holds(m); });
                     });

    out.visible.reserve(out.vips.size() + out.pinned.size() + rest.size());
    out.visible = out.vips;
    if (out.pinnedOpen) out.visible.insert(out.visible.end(), out.pinned.begin(), out.pinned.end());

    if (!options.groupBySender) {
        out.rows.reserve(rest.size());
        for (const std::size_t i : rest) {
            out.rows.push_back(ListRow::thread(base.threads[i]));
            out.visible.push_back(base.threads[i]);
        }
    } else {
        out.rows.reserve(groups.keys().size());
        for (SenderGroups::Key& key : groups.keys()) {
            if (key.threads.size() == 1) {
                out.rows.push_back(ListRow::thread(base.threads[key.threads.front()]));
                out.visible.push_back(base.threads[key.threads.front()]);
                continue;
            }
            SenderGroup group;
            group.threads.reserve(key.threads.size());
            bool holdsKept = false;
            for (const std::size_t i : key.threads) {
                group.threads.push_back(base.threads[i]);
                holdsKept = holdsKept || kept[i];
            }
            group.expanded = holdsKept || options.expandedGroups.contains(SenderGroup::idFor(key.sender));
            if (group.expanded) out.visible.insert(out.visible.end(), group.threads.begin(), group.threads.end());
            group.name = key.name.empty() ? key.sender : std::move(key.name);
            group.sender = std::move(key.sender);
            out.rows.push_back(ListRow::group(std::move(group)));
        }
    }

    out.all.reserve(out.vips.size() + out.pinned.size() + rest.size());
    out.all = out.vips;
    out.all.insert(out.all.end(), out.pinned.begin(), out.pinned.end());
    for (const std::size_t i : rest) out.all.push_back(base.threads[i]);
    return out;
}

}  // namespace corvane::ListProjection
