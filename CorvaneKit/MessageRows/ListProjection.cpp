#include "MessageRows/ListProjection.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "Accounts/SnoozeBook.h"
#include "MessageList/MessageKeyHash.h"
#include "MessageList/MessageThreader.h"
#include "MessageList/UnifiedInbox.h"
#include "MessageRows/ListDigest.h"
#include "Triage/Screener.h"
#include "Triage/SmartTabClassifier.h"
#include "Triage/TriageBatch.h"

namespace corvane::ListProjection {

namespace {

// The books' Message-ID key (SnoozeBook::keyFor: trimmed, lower-cased) written into one buffer
// kept from message to message, so the usual case costs no allocation (SnoozeBook::assignKey).
class KeyBuffer {
public:
    // The key, valid until the next call; nullptr when the identifier gives none.
    const std::string* key(std::string_view id) { return SnoozeBook::assignKey(key_, id) ? &key_ : nullptr; }

private:
    std::string key_;
};

// MuteBook::isMuted for one base stage: some key of the message (its Message-ID, In-Reply-To or
// a References entry) is in the mute index. The index's keys are hashed first, so most keys are
// ruled out by their hash alone, without being built.
class MuteLookup {
public:
    explicit MuteLookup(const MuteBook& mutes) : mutes_(mutes) {
        hashes_.reserve(mutes.index().size());
        for (const auto& entry : mutes.index()) hashes_.insert(MessageKeyHash::ofKey(entry.first));
    }

    bool isMuted(const MessageSummary& message) {
        const auto hit = [&](std::string_view id) {
            if (!hashes_.contains(MessageKeyHash::ofID(id))) return false;
            const std::string* key = keys_.key(id);
            return key && mutes_.index().contains(*key);
        };
        if (message.messageID && hit(*message.messageID)) return true;
        if (message.inReplyTo && hit(*message.inReplyTo)) return true;
        if (message.references)
            for (const std::string_view reference : *message.references)
                if (hit(reference)) return true;
        return false;
    }

private:
    const MuteBook& mutes_;
    std::unordered_set<std::uint64_t> hashes_;
    KeyBuffer keys_;
};

// SnoozeIndex::entry for one base stage, without a copy of the entry or a fresh key: every
// book's entries hashed by key, and each message's key built in one buffer. A list's messages
// are looked up twice each (snoozed now? back from a snooze?), and most have no entry.
class SnoozeLookup {
public:
    explicit SnoozeLookup(const SnoozeIndex& snoozes) : snoozes_(snoozes) {
        for (const auto& [account, book] : snoozes.books) {
            if (book.entries.empty()) continue;
            Keys& keys = byBook_.emplace_back(&book, Keys{}).second;
            keys.reserve(book.entries.size());
            for (const auto& [key, entry] : book.entries) {
                keys.emplace(key, &entry);
                hashes_.insert(MessageKeyHash::ofKey(key));
            }
        }
    }

    // The message's entry in its account's book; nullptr without one.
    const SnoozeEntry* entry(const MessageSummary& message) {
        if (byBook_.empty() || !message.messageID) return nullptr;
        // Most messages have no entry in any book: their key's hash settles that.
        if (!hashes_.contains(MessageKeyHash::ofMessageID(message.messageID))) return nullptr;
        const SnoozeBook* book = snoozes_.book(message);
        if (!book) return nullptr;
        for (const auto& [each, keys] : byBook_) {
            if (each != book) continue;
            const std::string* key = keys_.key(*message.messageID);
            if (!key) return nullptr;
            const auto found = keys.find(*key);
            return found == keys.end() ? nullptr : found->second;
        }
        return nullptr;
    }

    // SnoozeIndex::returnDate: the latest until among the messages whose entry has ended.
    std::optional<Date> returnDate(const std::vector<MessageSummary>& messages, Date now) {
        std::optional<Date> latest;
        for (const MessageSummary& message : messages)
            if (const SnoozeEntry* stored = entry(message))
                if (!stored->isPending(now) && (!latest || stored->until > *latest)) latest = stored->until;
        return latest;
    }

private:
    using Keys = std::unordered_map<std::string_view, const SnoozeEntry*>;
    const SnoozeIndex& snoozes_;
    std::vector<std::pair<const SnoozeBook*, Keys>> byBook_;  // books with entries
    std::unordered_set<std::uint64_t> hashes_;                // of every book's keys
    KeyBuffer keys_;
};

// Each message a conversation of its own, as positions into the shown messages.
MessageThreader::Conversations eachAlone(std::size_t shown) {
    MessageThreader::Conversations each;
    each.order.resize(shown);
    each.ends.resize(shown);
    for (std::size_t i = 0; i < shown; ++i) {
        each.order[i] = static_cast<std::uint32_t>(i);
        each.ends[i] = static_cast<std::uint32_t>(i + 1);
    }
    return each;
}

// Positions 0 to count - 1 in list order: the lifted ones first, the latest date first (ties keep
// the order of `lifted`), then the others in their order.
std::vector<std::uint32_t> liftedFirst(std::vector<std::pair<Date, std::uint32_t>> lifted, std::size_t count) {
    std::vector<std::uint32_t> order;
    order.reserve(count);
    std::stable_sort(lifted.begin(), lifted.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<bool> isLifted(count, false);
    for (const auto& [date, c] : lifted) {
        order.push_back(c);
        isLifted[c] = true;
    }
    for (std::uint32_t c = 0; c < count; ++c)
        if (!isLifted[c]) order.push_back(c);
    return order;
}

// The conversations in list order: those back from a snooze first, the latest return first (ties
// keep their order), then the others. `returned` holds (position in the shown messages, end of
// its snooze) for each shown message whose snooze has ended.
std::vector<std::uint32_t> listOrder(const MessageThreader::Conversations& found,
                                     const std::vector<std::pair<std::uint32_t, Date>>& returned, std::size_t shown) {
    const std::size_t count = found.ends.size();
    if (returned.empty()) return liftedFirst({}, count);
    std::vector<std::uint32_t> conversationOf(shown);
    for (std::uint32_t c = 0, k = 0; c < count; ++c)
        for (; k < found.ends[c]; ++k) conversationOf[found.order[k]] = c;
    std::vector<std::optional<Date>> returnDate(count);
    for (const auto& [position, until] : returned) {
        std::optional<Date>& latest = returnDate[conversationOf[position]];
        if (!latest || until > *latest) latest = until;
    }
    std::vector<std::pair<Date, std::uint32_t>> lifted;
    for (std::uint32_t c = 0; c < count; ++c)
        if (returnDate[c]) lifted.emplace_back(*returnDate[c], c);
    return liftedFirst(std::move(lifted), count);
}

// Conversations whose snooze has ended first, the latest return first (ties keep their order),
// then the others; moved, not copied.
void liftReturned(std::vector<MessageThread>& threads, SnoozeLookup& snoozes, Date now) {
    std::vector<std::pair<Date, std::uint32_t>> lifted;
    for (std::size_t i = 0; i < threads.size(); ++i)
        if (const auto returned = snoozes.returnDate(threads[i].messages, now))
            lifted.emplace_back(*returned, static_cast<std::uint32_t>(i));
    if (lifted.empty()) return;
    std::vector<MessageThread> ordered;
    ordered.reserve(threads.size());
    for (const std::uint32_t i : liftedFirst(std::move(lifted), threads.size())) ordered.push_back(std::move(threads[i]));
    threads = std::move(ordered);
}

// Which parts of the base stage apply to an input. A search shows snoozed, muted and screened
// mail too; mutes, the screener and the custom tabs apply only in an inbox.
struct Stages {
    explicit Stages(const ListBaseInput& input)
        : snoozing(!input.searching && input.snoozes.hasEntries()),
          muting(!input.searching && input.inboxView && !input.mutes.entries().empty()),
          screening(!input.searching && input.inboxView &&
                    (input.screenerBook.isEnabled() || !input.screenerBook.decisions.empty())),
          targets(input.inboxView && (!input.customTabs.empty() || !input.tabAssignments.empty())) {}
    bool snoozing;
    bool muting;
    bool screening;
    bool targets;
};

// Whether a loaded message may show (not snoozed, muted or screened out), and its snooze entry.
struct Shown {
    bool shows = false;
    const SnoozeEntry* entry = nullptr;
    bool screened = false;  // kept out by the Screener alone
};
Shown judged(const MessageSummary& message, const ListBaseInput& input, const Stages& stages, SnoozeLookup& snoozes,
             std::optional<MuteLookup>& mutes, TriageBatch& triage) {
    Shown out;
    out.entry = input.snoozes.hasEntries() ? snoozes.entry(message) : nullptr;
    if (stages.snoozing && out.entry && out.entry->until > input.now) return out;
    if (mutes && mutes->isMuted(message)) return out;
    if (stages.screening) {
        const ScreenerVerdict verdict = triage.verdict(message);
        if (verdict != ScreenerVerdict::inbox && verdict != ScreenerVerdict::promotions) {
            out.screened = true;
            return out;
        }
    }
    out.shows = true;
    return out;
}

// The tab targets of `threads`, whose built-in tabs are `tabs` (one each), as base() gives them.
std::vector<TabTarget> targetsOf(std::span<const MessageThread> threads, std::span<const InboxTab> tabs,
                                 const ListBaseInput& input) {
    // The classifier walks the conversations in order and asks for the fallback of those
    // nothing else decides: find its position from the messages it hands back.
    std::size_t next = 0;
    const auto fallback = [&](std::span<const MessageSummary> messages) {
        while (next < threads.size() && threads[next].messages.data() != messages.data()) ++next;
        return next < threads.size() ? tabs[next] : InboxTab(InboxTab::primary);
    };
    return UserTabClassifier::tabsForThreads(threads, input.customTabs, input.tabAssignments, input.account, fallback);
}

}  // namespace

ListBase base(const ListBaseInput& input) {
    const Stages stages(input);
    const bool screening = stages.screening;
    // One batch judges the senders for the screener and the smart tabs. While screening, it
    // learns the senders and conversations the user already knows from the corpus: further
    // mail, then every loaded message, hidden or not.
    const auto promotionSenders =
        input.inboxView ? input.screenerBook.promotionSenders() : std::unordered_set<std::string>{};
    const Screener screener(input.screenerBook, input.myAddresses, {}, input.vips);
    std::vector<std::span<const MessageSummary>> corpus;
    if (screening) {
        for (const MessageSnapshot& list : input.screenerCorpus) corpus.emplace_back(list);
        corpus.emplace_back(input.messages);
    }
    TriageBatch triage(screener, input.tabOverrides, input.vips, promotionSenders, std::move(corpus));
    SnoozeLookup snoozes(input.snoozes);
    std::optional<MuteLookup> mutes;
    if (stages.muting) mutes.emplace(input.mutes);

    // The messages the list may show, and those of them back from a snooze. Each is threaded as
    // it is met, while its identifiers are at hand.
    const bool snoozeEntries = input.snoozes.hasEntries();
    std::optional<MessageThreader::Builder> threader;
    if (input.conversations && !input.unified) threader.emplace(input.messages.size());
    std::vector<const MessageSummary*> shown;
    std::vector<std::pair<std::uint32_t, Date>> returned;
    shown.reserve(input.messages.size());
    std::vector<std::uint32_t> screened;
    for (std::uint32_t position = 0; const MessageSummary& message : input.messages) {
        const auto [shows, entry, screenedOut] = judged(message, input, stages, snoozes, mutes, triage);
        if (screenedOut) screened.push_back(position);
        ++position;
        if (!shows) continue;
        if (entry && !entry->isPending(input.now))
            returned.emplace_back(static_cast<std::uint32_t>(shown.size()), entry->until);
        shown.push_back(&message);
        if (threader) threader->add(message);
    }

    // The conversations in list order, each message copied once into its own. A unified list
    // threads each account on its own, from copies.
    auto storage = std::make_shared<std::vector<MessageThread>>();
    std::vector<MessageThread>& threads = *storage;
    MessageThreader::Conversations found;
    std::vector<std::uint32_t> order;
    if (input.unified) {
        std::vector<MessageSummary> list;
        list.reserve(shown.size());
        for (const MessageSummary* message : shown) list.push_back(*message);
        threads = UnifiedInbox::threads(std::move(list), input.conversations);
        if (snoozeEntries) liftReturned(threads, snoozes, input.now);
    } else {
        found = threader ? threader->finish() : eachAlone(shown.size());
        order = listOrder(found, returned, shown.size());
        threads.resize(order.size());
    }
    const auto fill = [&](std::size_t at) {
        if (input.unified) return;
        const std::uint32_t c = order[at];
        const std::uint32_t begin = c == 0 ? 0 : found.ends[c - 1];
        std::vector<MessageSummary>& messages = threads[at].messages;
        messages.reserve(found.ends[c] - begin);
        for (std::uint32_t k = begin; k < found.ends[c]; ++k) messages.push_back(*shown[found.order[k]]);
    };

    // A few hundred conversations at a time are copied and given their tabs while their
    // messages are still in the cache.
    ListBase out;
    const std::size_t count = threads.size();
    out.tabs.reserve(count);
    const bool targets = stages.targets;
    if (targets) out.targets.reserve(count);
    // One block holds every conversation: handing a conversation on touches one shared count
    // instead of one per conversation, and building the list costs one allocation.
    out.threads.reserve(count);
    ListDigest::Builder digest(count, shown.size());
    constexpr std::size_t chunk = 256;
    for (std::size_t begin = 0; begin < count; begin += chunk) {
        const std::size_t end = std::min(count, begin + chunk);
        for (std::size_t at = begin; at < end; ++at) {
            fill(at);
            out.threads.emplace_back(storage, &threads[at]);
            digest.add(out.threads.back());
            out.tabs.push_back(input.inboxView ? triage.tabForMessages(threads[at].messages)
                                               : InboxTab(InboxTab::primary));
        }
        if (!targets) continue;
        const std::vector<TabTarget> part =
            targetsOf(std::span<const MessageThread>(threads.data() + begin, end - begin),
                      std::span<const InboxTab>(out.tabs.data() + begin, end - begin), input);
        out.targets.insert(out.targets.end(), part.begin(), part.end());
    }

    out.digest = std::make_shared<const ListDigest>(digest.finish());
    if (screening) out.screened = std::move(screened);
    return out;
}

namespace {

using Stamp = std::pair<Date, std::uint32_t>;

Stamp stampOf(const MessageSummary& message) { return {message.date, message.uid}; }

// What a message's keys and subject are prefixed with in the index: in the unified inbox its
// account's, since accounts never share a conversation; elsewhere nothing.
std::string scopeOf(const MessageSummary& message, bool unified) {
    if (!unified) return {};
    std::string scope = message.accountID ? message.accountID->string() : std::string();
    scope += '\x1f';
    return scope;
}

// Calls `each` with every identifier key of the message, as the threader compares them, scoped.
template <class Each>
void forEachKey(const MessageSummary& message, const std::string& scope, Each&& each) {
    if (message.messageID && !message.messageID->empty())
        each(scope + MessageThreader::identifierKey(*message.messageID));
    if (message.references)
        for (const std::string_view reference : *message.references)
            if (!reference.empty()) each(scope + MessageThreader::identifierKey(reference));
    if (message.inReplyTo && !message.inReplyTo->empty())
        each(scope + MessageThreader::identifierKey(*message.inReplyTo));
}

// Enters a message of the conversation in `slot` into the index.
void indexMessage(ThreadIndex& index, const MessageSummary& message, const std::string& scope, std::uint32_t slot) {
    forEachKey(message, scope, [&](std::string key) { index.byKey.insert_or_assign(std::move(key), slot); });
    if (std::string subject = MessageThreader::normalizedSubject(message.subject); !subject.empty()) {
        auto& slots = index.bySubject[scope + subject];
        if (slots.empty() || slots.back() != slot) slots.push_back(slot);
    }
    const auto [oldest, fresh] = index.oldest.try_emplace(scope, stampOf(message));
    if (!fresh && stampOf(message) < oldest->second) oldest->second = stampOf(message);
}

}  // namespace

std::optional<ListBase> appended(const ListBase& before, std::size_t beforeCount, Date then, const ListBaseInput& input,
                                 ThreadIndex& index, AppendedPlaces* places, std::span<const std::uint32_t> unifiedPage,
                                 TriageSenders* senders) {
    const Stages stages(input);
    const bool unified = input.unified;
    if (input.searching || input.messages.size() < beforeCount) return std::nullopt;
    if (unified && (input.messages.size() != beforeCount + unifiedPage.size() ||
                    !std::is_sorted(unifiedPage.begin(), unifiedPage.end()) ||
                    (!unifiedPage.empty() && unifiedPage.back() >= input.messages.size())))
        return std::nullopt;
    // The Screener learns from every listed message: what it kept out before must stay out.
    if (stages.screening && !before.screened) return std::nullopt;
    if (before.tabs.size() != before.threads.size() || stages.targets != !before.targets.empty())
        return std::nullopt;
    // A snooze that ended since the base was made shows or lifts listed mail.
    for (const auto& [account, book] : input.snoozes.books)
        for (const auto& [key, entry] : book.entries)
            if (entry.until > then && entry.until <= input.now) return std::nullopt;

    const std::span<const MessageSummary> all(input.messages);
    // Where the page's messages are in the list: at its end, or in the unified inbox among the
    // listed ones, which move on by the page messages ahead of them.
    const std::size_t pageSize = all.size() - beforeCount;
    const auto pageAt = [&](std::size_t i) {
        return unified ? unifiedPage[i] : static_cast<std::uint32_t>(beforeCount + i);
    };
    const Screener screener(input.screenerBook, input.myAddresses, {}, input.vips);
    const auto promotionSenders =
        input.inboxView ? input.screenerBook.promotionSenders() : std::unordered_set<std::string>{};
    // The corpus grew by the page, so the Screener lets through at least what it did before;
    // whatever it kept out it is asked again.
    std::vector<std::span<const MessageSummary>> corpus;
    if (stages.screening) {
        for (const MessageSnapshot& list : input.screenerCorpus) corpus.emplace_back(list);
        corpus.emplace_back(all);
    }
    TriageBatch triage(screener, input.tabOverrides, input.vips, promotionSenders, std::move(corpus), senders);
    std::vector<std::uint32_t> screened;
    if (stages.screening) {
        screened.reserve(before.screened->size());
        for (std::size_t ahead = 0; const std::uint32_t listed : *before.screened) {
            if (unified)
                while (ahead < pageSize && unifiedPage[ahead] <= listed + ahead) ++ahead;
            const auto position = static_cast<std::uint32_t>(listed + ahead);
            if (position >= all.size()) return std::nullopt;
            const ScreenerVerdict verdict = triage.verdict(all[position]);
            if (verdict == ScreenerVerdict::inbox || verdict == ScreenerVerdict::promotions) return std::nullopt;
            screened.push_back(position);
        }
    }
    const auto screenedListed = static_cast<std::ptrdiff_t>(screened.size());
    SnoozeLookup snoozes(input.snoozes);
    std::optional<MuteLookup> mutes;
    if (stages.muting) mutes.emplace(input.mutes);
    // The page's shown messages by scope (one for a single mailbox, one per account in the
    // unified inbox), in the order met.
    std::vector<std::pair<std::string, std::vector<const MessageSummary*>>> groups;
    for (std::size_t i = 0; i < pageSize; ++i) {
        const std::uint32_t position = pageAt(i);
        const MessageSummary& message = all[position];
        const auto [shows, entry, screenedOut] = judged(message, input, stages, snoozes, mutes, triage);
        if (screenedOut) screened.push_back(position);
        if (!shows) continue;
        // Back from a snooze: its conversation would come first.
        if (entry && !entry->isPending(input.now)) return std::nullopt;
        std::string scope = scopeOf(message, unified);
        auto group = std::find_if(groups.begin(), groups.end(), [&](const auto& each) { return each.first == scope; });
        if (group == groups.end()) group = groups.insert(groups.end(), {std::move(scope), {}});
        group->second.push_back(&message);
    }

    if (!index.built) {
        index = ThreadIndex{};
        for (std::size_t t = 0; t < before.threads.size(); ++t) {
            const auto slot = static_cast<std::uint32_t>(t);
            for (const MessageSummary& message : before.threads[t]->messages)
                indexMessage(index, message, scopeOf(message, unified), slot);
            index.slotAt.push_back(slot);
            index.positionOf.push_back(slot);
        }
        index.built = true;
    }
    if (index.slotAt.size() != before.threads.size()) return std::nullopt;

    struct Change {
        std::optional<std::uint32_t> replaces;  // the listed conversation it takes the place of
        std::vector<const MessageSummary*> messages;
        std::vector<const MessageSummary*> fromPage;  // those of `messages` the page brought
        std::string scope;
    };
    std::vector<Change> changes;
    for (const auto& [scope, shown] : groups) {
        // Older than everything listed of its scope, so no listed conversation's newest message
        // changes.
        if (const auto oldest = index.oldest.find(scope); oldest != index.oldest.end())
            for (const MessageSummary* message : shown)
                if (!(stampOf(*message) < oldest->second)) return std::nullopt;

        // The listed conversations the page may thread with: those sharing an identifier or a
        // subject with it, and with those in turn. The threader joins nothing else.
        std::vector<std::uint32_t> touched;
        std::unordered_set<std::uint32_t> isTouched;
        std::vector<const MessageSummary*> threading;
        const auto reach = [&](const MessageSummary& message) {
            const auto touch = [&](std::uint32_t slot) {
                const std::uint32_t thread = index.positionOf[slot];
                if (isTouched.insert(thread).second) touched.push_back(thread);
            };
            forEachKey(message, scope, [&](const std::string& key) {
                if (const auto found = index.byKey.find(key); found != index.byKey.end()) touch(found->second);
            });
            if (const std::string subject = MessageThreader::normalizedSubject(message.subject); !subject.empty())
                if (const auto found = index.bySubject.find(scope + subject); found != index.bySubject.end())
                    for (const std::uint32_t slot : found->second) touch(slot);
        };
        if (input.conversations) {
            for (const MessageSummary* message : shown) reach(*message);
            for (std::size_t next = 0; next < touched.size(); ++next)
                for (const MessageSummary& message : before.threads[touched[next]]->messages) {
                    threading.push_back(&message);
                    reach(message);
                }
        }
        const std::size_t listedCount = threading.size();
        threading.insert(threading.end(), shown.begin(), shown.end());
        // Ties in (date, uid) are broken by list order, which the page doesn't keep here.
        {
            std::vector<Stamp> stamps;
            stamps.reserve(threading.size());
            for (const MessageSummary* message : threading) stamps.push_back(stampOf(*message));
            std::sort(stamps.begin(), stamps.end());
            if (std::adjacent_find(stamps.begin(), stamps.end()) != stamps.end()) return std::nullopt;
        }
        const MessageThreader::Conversations found =
            input.conversations ? MessageThreader::conversations(threading) : eachAlone(threading.size());

        // Each conversation found holds all of one listed conversation and page messages, or page
        // messages alone; anything else (a page joining two, a subject anchor moving) is for base().
        std::unordered_map<const MessageSummary*, std::uint32_t> listedThread;
        for (std::size_t next = 0, k = 0; next < touched.size(); ++next)
            for (std::size_t m = 0; m < before.threads[touched[next]]->messages.size(); ++m, ++k)
                listedThread.emplace(threading[k], touched[next]);
        std::unordered_set<std::uint32_t> replaced;
        for (std::uint32_t c = 0, k = 0; c < found.ends.size(); ++c) {
            Change change;
            change.scope = scope;
            std::size_t listed = 0;
            for (; k < found.ends[c]; ++k) {
                const std::uint32_t position = found.order[k];
                change.messages.push_back(threading[position]);
                if (position >= listedCount) {
                    change.fromPage.push_back(threading[position]);
                    continue;
                }
                const std::uint32_t thread = listedThread.at(threading[position]);
                if (change.replaces && *change.replaces != thread) return std::nullopt;
                change.replaces = thread;
                ++listed;
            }
            if (change.replaces) {
                if (listed != before.threads[*change.replaces]->messages.size()) return std::nullopt;
                replaced.insert(*change.replaces);
                if (change.fromPage.empty()) continue;  // as it was
            }
            changes.push_back(std::move(change));
        }
        if (replaced.size() != touched.size()) return std::nullopt;
    }

    // The new and grown conversations, in one block.
    auto storage = std::make_shared<std::vector<MessageThread>>(changes.size());
    std::vector<MessageThread>& threads = *storage;
    std::vector<InboxTab> tabs;
    tabs.reserve(changes.size());
    for (std::size_t i = 0; i < changes.size(); ++i) {
        std::vector<MessageSummary>& messages = threads[i].messages;
        messages.reserve(changes[i].messages.size());
        for (const MessageSummary* message : changes[i].messages) messages.push_back(*message);
        tabs.push_back(input.inboxView ? triage.tabForMessages(messages) : InboxTab(InboxTab::primary));
    }
    std::vector<TabTarget> targets;
    if (stages.targets) targets = targetsOf(threads, tabs, input);

    // Grown conversations keep their places. A page's own conversations follow the listed ones
    // in the threader's order; in the unified inbox, whose conversations go newest first (those
    // back from a snooze ahead of all), each is slotted among the listed ones by its newest message.
    const bool described = before.digest && before.digest->describes(before.threads);
    std::optional<ListDigest::Builder> digest;
    if (described) digest.emplace(*before.digest);
    // The grown ones by their place, (position in `before`, change): the listed conversations
    // are taken from `before` as they go into the result, not copied first.
    std::vector<std::pair<std::size_t, std::size_t>> grown;
    std::vector<std::size_t> added;  // into `changes`, in list order
    AppendedPlaces placed;
    std::vector<std::uint32_t> changeSlot(changes.size());
    for (std::size_t i = 0; i < changes.size(); ++i) {
        if (const auto at = changes[i].replaces) {
            changeSlot[i] = index.slotAt[*at];
            if (digest) digest->replace(*at, SharedThread(storage, &threads[i]));
            grown.emplace_back(*at, i);
            placed.replaced.push_back(*at);
        } else {
            added.push_back(i);
        }
    }
    std::sort(grown.begin(), grown.end());
    std::sort(placed.replaced.begin(), placed.replaced.end());
    // Where each new conversation goes: before the listed conversation at that position.
    std::vector<std::size_t> slots(added.size(), before.threads.size());
    if (unified) {
        std::size_t lifted = 0;
        if (input.snoozes.hasEntries())
            while (lifted < before.threads.size() && snoozes.returnDate(before.threads[lifted]->messages, input.now))
                ++lifted;
        const auto from = before.threads.begin() + static_cast<std::ptrdiff_t>(lifted);
        if (!input.conversations) {
            // Each message alone keeps the merged list's order, which the listed ones are in too:
            // a page message goes after those of a later date and, of its own date, after those the
            // merged list puts ahead of it.
            // The page's messages come in list order, so both walks only move on, however many
            // messages share a date.
            std::ranges::sort(added, {}, [&](std::size_t i) { return changes[i].fromPage.front(); });
            std::optional<Date> tied;
            std::unordered_set<std::string> ahead;  // the messages of that date up to `scanned`
            const MessageSummary* scanned = all.data();
            auto found = from;
            for (std::size_t n = 0; n < added.size(); ++n) {
                const MessageSummary* message = changes[added[n]].fromPage.front();
                const Date date = message->date;
                if (tied != date) {
                    tied = date;
                    ahead.clear();
                    found = std::partition_point(found, before.threads.end(),
                                                 [&](const SharedThread& listed) { return listed->latest().date > date; });
                    scanned = message;
                    while (scanned != all.data() && (scanned - 1)->date == date) --scanned;
                }
                for (; scanned != message; ++scanned) ahead.insert(scanned->id());
                while (found != before.threads.end() && (*found)->latest().date == date &&
                       ahead.contains((*found)->latest().id()))
                    ++found;
                slots[n] = static_cast<std::size_t>(found - before.threads.begin());
            }
        } else {
            std::stable_sort(added.begin(), added.end(),
                             [&](std::size_t a, std::size_t b) { return UnifiedInbox::isNewer(threads[a], threads[b]); });
            for (std::size_t n = 0; n < added.size(); ++n) {
                const MessageThread& thread = threads[added[n]];
                const auto found = std::partition_point(from, before.threads.end(), [&](const SharedThread& listed) {
                    return UnifiedInbox::isNewer(*listed, thread);
                });
                // As new as a listed one or another new one: their order is the threader's, for base().
                if (found != before.threads.end() && !UnifiedInbox::isNewer(thread, **found)) return std::nullopt;
                if (n > 0 && !UnifiedInbox::isNewer(threads[added[n - 1]], thread)) return std::nullopt;
                slots[n] = static_cast<std::size_t>(found - before.threads.begin());
            }
        }
    }

    ListBase out;
    const std::size_t total = before.threads.size() + added.size();
    out.threads.reserve(total);
    out.tabs.reserve(total);
    if (stages.targets) out.targets.reserve(total);
    std::vector<std::uint32_t> order;  // the digest's entries in list order
    order.reserve(total);
    std::vector<std::uint32_t> slotAt;
    slotAt.reserve(total);
    std::vector<std::pair<std::uint32_t, std::size_t>> fresh;  // (slot, change) of the new conversations
    for (std::size_t at = 0, n = 0, g = 0; at <= before.threads.size(); ++at) {
        for (; n < added.size() && slots[n] == at; ++n) {
            const std::size_t i = added[n];
            placed.added.push_back(out.threads.size());
            SharedThread shared(storage, &threads[i]);
            out.threads.push_back(shared);
            out.tabs.push_back(tabs[i]);
            if (stages.targets) out.targets.push_back(targets[i]);
            if (digest) {
                order.push_back(static_cast<std::uint32_t>(before.threads.size() + n));
                digest->add(shared);
            }
            const auto slot = static_cast<std::uint32_t>(index.positionOf.size() + fresh.size());
            slotAt.push_back(slot);
            fresh.emplace_back(slot, i);
        }
        if (at == before.threads.size()) break;
        if (g < grown.size() && grown[g].first == at) {
            const std::size_t i = grown[g++].second;
            out.threads.emplace_back(storage, &threads[i]);
            out.tabs.push_back(tabs[i]);
            if (stages.targets) out.targets.push_back(targets[i]);
        } else {
            out.threads.push_back(before.threads[at]);
            out.tabs.push_back(before.tabs[at]);
            if (stages.targets) out.targets.push_back(before.targets[at]);
        }
        order.push_back(static_cast<std::uint32_t>(at));
        slotAt.push_back(index.slotAt[at]);
    }
    if (digest) {
        // The digest took the new conversations in the order they were placed.
        digest->arrange(order);
        out.digest = std::make_shared<const ListDigest>(digest->finish());
    }

    // The page's messages join the index under their conversation's slot.
    index.positionOf.resize(index.positionOf.size() + fresh.size());
    for (const auto& [slot, i] : fresh) changeSlot[i] = slot;
    index.slotAt = std::move(slotAt);
    for (std::uint32_t p = 0; p < index.slotAt.size(); ++p) index.positionOf[index.slotAt[p]] = p;
    for (std::size_t i = 0; i < changes.size(); ++i)
        for (const MessageSummary* message : changes[i].fromPage)
            indexMessage(index, *message, changes[i].scope, changeSlot[i]);
    if (stages.screening) {
        // The listed ones and the page's, each ascending: in the unified inbox they interleave.
        std::inplace_merge(screened.begin(), screened.begin() + screenedListed, screened.end());
        out.screened = std::move(screened);
    }
    if (places) *places = std::move(placed);
    return out;
}

ListBase reflagged(const ListBase& before, const std::function<const FlagList*(const MessageSummary&)>& flagsOf) {
    // The changed conversations, copied into one block.
    std::vector<std::size_t> at;
    auto storage = std::make_shared<std::vector<MessageThread>>();
    for (std::size_t t = 0; t < before.threads.size(); ++t) {
        const MessageThread& thread = *before.threads[t];
        for (std::size_t m = 0; m < thread.messages.size(); ++m) {
            const FlagList* flags = flagsOf(thread.messages[m]);
            if (!flags) continue;
            if (at.empty() || at.back() != t) {
                at.push_back(t);
                storage->push_back(thread);
            }
            storage->back().messages[m].flags = *flags;
        }
    }
    ListBase out = before;
    if (at.empty()) return out;
    const bool described = before.digest && before.digest->describes(before.threads);
    std::optional<ListDigest::Builder> digest;
    if (described) digest.emplace(*before.digest);
    for (std::size_t i = 0; i < at.size(); ++i) {
        SharedThread shared(storage, &(*storage)[i]);
        if (digest) digest->reflag(at[i], shared);
        out.threads[at[i]] = std::move(shared);
    }
    out.digest = digest ? std::make_shared<const ListDigest>(digest->finish()) : nullptr;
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
            if (const auto uid = MessageSummary::uidInKey(key)) uids_.insert(*uid);
        }
    }

    bool isEmpty() const { return uids_.empty(); }
    // A message with this UID may be kept.
    bool mayHold(std::uint32_t uid) const { return uids_.contains(uid); }
    bool holds(const MessageSummary& message) const {
        return !uids_.empty() && uids_.contains(message.uid) && keys_.contains(message.id());
    }

private:
    const std::set<std::string>& keys_;
    std::unordered_set<std::uint32_t> uids_;
};

// PinBook::isPinned without a fresh key per message.
bool isPinned(const MessageThread& thread, const PinBook& pins, KeyBuffer& keys) {
    for (const MessageSummary& message : thread.messages)
        if (message.messageID)
            if (const std::string* key = keys.key(*message.messageID); key && pins.entries.contains(*key)) return true;
    return false;
}

// The option-dependent facts of each conversation, read off the digest; the messages themselves
// are read only to confirm a pin or a kept message the digest points at.
class Facts {
public:
    Facts(const ListDigest& digest, const ListRowsOptions& options, const Keeping& keeping)
        : digest_(digest), options_(options), keeping_(keeping) {
        if (!options.vips.isEmpty()) {
            vipSender_.reserve(digest.senders.size());
            for (const std::string& sender : digest.senders) vipSender_.push_back(options.vips.emails.contains(sender));
        }
        if (options.pinsApply)
            for (const auto& entry : options.pins.entries) pinHashes_.insert(ListDigest::hashOfKey(entry.first));
    }

    bool kept(std::size_t i) const {
        if (keeping_.isEmpty()) return false;
        const ListDigest::Thread& thread = digest_.threads[i];
        for (std::uint32_t k = 0; k < thread.messageCount; ++k)
            if (keeping_.mayHold(digest_.messages[thread.firstMessage + k].uid) &&
                keeping_.holds(thread.thread->messages[k]))
                return true;
        return false;
    }

    bool vip(std::size_t i) const {
        if (vipSender_.empty()) return false;
        const ListDigest::Thread& thread = digest_.threads[i];
        for (std::uint32_t k = 0; k < thread.messageCount; ++k) {
            const ListDigest::Message& message = digest_.messages[thread.firstMessage + k];
            for (std::uint32_t s = 0; s < message.senderCount; ++s)
                if (vipSender_[digest_.senderIDs[message.firstSender + s]]) return true;
        }
        return false;
    }

    bool pinned(std::size_t i) {
        if (pinHashes_.empty()) return false;
        const ListDigest::Thread& thread = digest_.threads[i];
        for (std::uint32_t k = 0; k < thread.messageCount; ++k) {
            const std::size_t hash = digest_.messages[thread.firstMessage + k].keyHash;
            if (hash != 0 && pinHashes_.contains(hash)) return isPinned(*thread.thread, options_.pins, keys_);
        }
        return false;
    }

private:
    const ListDigest& digest_;
    const ListRowsOptions& options_;
    const Keeping& keeping_;
    std::vector<char> vipSender_;  // per digest sender
    std::unordered_set<std::size_t> pinHashes_;
    KeyBuffer keys_;
};

// The sender groups of the main list, in order of first appearance.
class SenderGroups {
public:
    struct Key {
        std::string sender;
        std::string name;
        std::vector<std::size_t> threads;  // positions in the base
    };

    explicit SenderGroups(const ListDigest& digest) : digest_(digest), slotOfSender_(digest.senders.size(), unused) {}

    // Files the conversation at `position` under the first sender of its newest message, or
    // under a key of its own (U+001F and its first message's key) without a usable one.
    void add(std::size_t position) {
        const ListDigest::Thread& facts = digest_.threads[position];
        const MessageThread& thread = threadOf(facts.thread);
        if (thread.messages.empty()) return;  // never made by the base stage
        std::size_t slot;
        if (facts.latestSender != ListDigest::noSender) {
            std::size_t& known = slotOfSender_[facts.latestSender];
            if (known == unused) {
                known = keys_.size();
                keys_.push_back({digest_.senders[facts.latestSender], nameOf(thread), {}});
            }
            slot = known;
        } else {
            std::string own(1, MessageSummary::keySeparator);
            own += thread.messages.front().id();
            slot = keys_.size();
            keys_.push_back({std::move(own), nameOf(thread), {}});
        }
        keys_[slot].threads.push_back(position);
    }

    std::vector<Key>& keys() { return keys_; }

private:
    static constexpr std::size_t unused = static_cast<std::size_t>(-1);

    // The first conversation of a key names it: the display name, else the address as written;
    // "(no sender)" without a sender.
    static std::string nameOf(const MessageThread& thread) {
        const MessageSummary& latest = thread.messages.back();
        if (latest.from.empty()) return "(no sender)";
        return latest.from.front().shownName();
    }

    const ListDigest& digest_;
    std::vector<Key> keys_;
    std::vector<std::size_t> slotOfSender_;  // per digest sender
};


// Where the rows stage puts one conversation, and what it counts it under.
struct Placement {
    enum class Section : char { none, pinned, vips, main };

    TabTarget target;
    bool unread = false;
    bool scoped = false;  // in the selected tab (or tabs don't apply): it feeds the filter counts
    std::array<bool, 5> filters{};  // the quick filters it passes, by their order, when scoped
    bool kept = false;
    Section section = Section::none;
};

// The placement of each conversation of a base under one set of options: the whole rows stage
// places every conversation, a patch of its result only those it touches.
class Placer {
public:
    Placer(const ListBase& base, const ListDigest& digest, const ListRowsOptions& options)
        : base_(base),
          digest_(digest),
          options_(options),
          keeping_(options.keeping),
          facts_(digest, options, keeping_),
          selected_(options.customTab ? TabTarget::custom(*options.customTab) : TabTarget::builtIn(options.tab)),
          vipSection_(options.vipsFirst && !options.vips.isEmpty()) {}
    Placer(const Placer&) = delete;
    Placer& operator=(const Placer&) = delete;

    Placement place(std::size_t i) {
        const ListDigest::Thread& thread = digest_.threads[i];
        Traits traits;
        traits.unread = thread.unread;
        traits.flagged = thread.flagged;
        traits.attachments = thread.attachments;
        traits.kept = facts_.kept(i);

        Placement placed;
        // Every conversation counts under its target.
        placed.target = base_.target(static_cast<std::ptrdiff_t>(i));
        placed.unread = traits.unread;
        placed.kept = traits.kept;

        // Scope: the selected tab's conversations (which alone feed the filter counts), and
        // pinned or kept ones of other tabs.
        std::optional<bool> pinned;
        if (!options_.showsTabs || placed.target == selected_) {
            placed.scoped = true;
            traits.vip = facts_.vip(i);
            for (const QuickFilter filter : QuickFilter::allCases())
                placed.filters[static_cast<std::size_t>(filter)] = traits.passes(filter);
        } else {
            pinned = facts_.pinned(i);
            if (!*pinned && !traits.kept) return placed;
            traits.vip = facts_.vip(i);
        }

        // Quick filter, then the sections.
        if (!traits.passes(options_.quickFilter) && !traits.kept) return placed;
        if (pinned ? *pinned : facts_.pinned(i)) {
            placed.section = Placement::Section::pinned;
        } else if (vipSection_ && traits.vip) {
            placed.section = Placement::Section::vips;
        } else {
            placed.section = Placement::Section::main;
        }
        return placed;
    }

    // Whether the pinned section shows: unfolded, or holding a kept message.
    bool pinnedOpen(const std::vector<SharedThread>& pinned) const {
        return !options_.pinnedFolded || std::any_of(pinned.begin(), pinned.end(), [&](const SharedThread& t) {
                   return std::any_of(t->messages.begin(), t->messages.end(),
                                      [&](const MessageSummary& m) { return keeping_.holds(m); });
               });
    }

private:
    const ListBase& base_;
    const ListDigest& digest_;
    const ListRowsOptions& options_;
    const Keeping keeping_;
    Facts facts_;
    const TabTarget selected_;
    const bool vipSection_;
};

// The digest the rows stage reads: the base's own when it describes the base, else none.
const ListDigest* digestOf(const ListBase& base) {
    return base.digest && base.digest->describes(base.threads) ? base.digest.get() : nullptr;
}

}  // namespace

// One pass over the conversations does the counts, the scope, the quick filter and the sections,
// and files the main list's conversations under their senders.
ListRows rows(const ListBase& base, const ListRowsOptions& options) {
    ListRows out;
    const std::size_t count = base.threads.size();
    ListDigest taken;
    const ListDigest* own = digestOf(base);
    if (!own) taken = ListDigest::of(base.threads);
    const ListDigest& digest = own ? *own : taken;

    Placer placer(base, digest, options);

    // The targets in order of first use, the built-in ones first: a list has only a few, so a
    // short walk beats hashing every conversation's target.
    std::vector<std::pair<TabTarget, ListRows::Count>> targetCounts;
    for (const InboxTab tab : InboxTab::allCases()) targetCounts.emplace_back(TabTarget::builtIn(tab), ListRows::Count{});
    std::int64_t filterCounts[5] = {0, 0, 0, 0, 0};

    std::vector<std::size_t> rest;  // the main list's conversations
    std::vector<char> kept(count, 0);
    SenderGroups groups(digest);
    for (std::size_t i = 0; i < count; ++i) {
        const Placement placed = placer.place(i);
        kept[i] = placed.kept;
        auto tally = std::find_if(targetCounts.begin(), targetCounts.end(),
                                  [&](const auto& entry) { return entry.first == placed.target; });
        if (tally == targetCounts.end())
            tally = targetCounts.emplace(targetCounts.end(), placed.target, ListRows::Count{});
        ++tally->second.rows;
        if (placed.unread) ++tally->second.unread;
        if (placed.scoped)
            for (std::size_t filter = 0; filter < placed.filters.size(); ++filter)
                if (placed.filters[filter]) ++filterCounts[filter];

        switch (placed.section) {
            case Placement::Section::none: break;
            case Placement::Section::pinned: out.pinned.push_back(base.threads[i]); break;
            case Placement::Section::vips: out.vips.push_back(base.threads[i]); break;
            case Placement::Section::main:
                rest.push_back(i);
                if (options.groupBySender) groups.add(i);
                break;
        }
    }

    for (const QuickFilter filter : QuickFilter::allCases()) out.filterCounts[filter] = filterCounts[static_cast<int>(filter)];
    for (const auto& [target, tally] : targetCounts) out.targetCounts.emplace(target, tally);
    for (std::size_t t = 0; t < InboxTab::allCases().size(); ++t)
        out.tabCounts[InboxTab::allCases()[t]] = targetCounts[t].second;

    out.pinnedOpen = placer.pinnedOpen(out.pinned);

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

namespace {

// The conversations of a base, for a check of a handful of them against a whole list.
class ThreadSet {
public:
    void add(const SharedThread& thread) { threads_.push_back(thread.get()); }
    void seal() { std::sort(threads_.begin(), threads_.end()); }
    bool holds(const SharedThread& thread) const {
        return std::binary_search(threads_.begin(), threads_.end(), thread.get());
    }
    bool holds(const ListRow& row) const {
        const MessageThread* thread = row.threadValue();
        return thread && std::binary_search(threads_.begin(), threads_.end(), thread);
    }

private:
    std::vector<const MessageThread*> threads_;
};

// A conversation placed `placed` counted into the rows' numbers (`by` 1) or out of them (-1).
void tallyPlacement(ListRows& rows, const Placement& placed, int by) {
    auto tally = rows.targetCounts.find(placed.target);
    if (tally == rows.targetCounts.end()) tally = rows.targetCounts.emplace(placed.target, ListRows::Count{}).first;
    tally->second.rows += by;
    if (placed.unread) tally->second.unread += by;
    if (const auto tab = placed.target.builtInTab()) {
        rows.tabCounts[*tab] = tally->second;
    } else if (tally->second.rows == 0) {
        rows.targetCounts.erase(tally);  // only targets in use are listed
    }
    if (placed.scoped)
        for (const QuickFilter filter : QuickFilter::allCases())
            if (placed.filters[static_cast<std::size_t>(filter)]) rows.filterCounts[filter] += by;
}

// A group row of the main list holding one of these conversations.
bool groupHolds(const ListRows& rows, const ThreadSet& threads) {
    for (const ListRow& row : rows.rows)
        if (const SenderGroup* group = row.groupValue())
            for (const SharedThread& thread : group->threads)
                if (threads.holds(thread)) return true;
    return false;
}

}  // namespace

std::optional<std::size_t> withoutThreads(ListRows& rows, const ListBase& before, std::span<const std::size_t> dropped,
                                          const ListRowsOptions& options) {
    if (dropped.empty()) return 0;
    const ListDigest* digest = digestOf(before);
    if (!digest) return std::nullopt;
    Placer placer(before, *digest, options);
    ThreadSet gone;
    std::vector<Placement> placements;
    placements.reserve(dropped.size());
    for (const std::size_t i : dropped) {
        if (i >= before.threads.size()) return std::nullopt;
        gone.add(before.threads[i]);
        placements.push_back(placer.place(i));
    }
    gone.seal();
    // A group shrinking may rename, move or unfold it, or leave a single row: rebuilt instead.
    if (options.groupBySender && groupHolds(rows, gone)) return std::nullopt;
    std::vector<SharedThread> pinned = rows.pinned;
    std::erase_if(pinned, [&](const SharedThread& thread) { return gone.holds(thread); });
    if (placer.pinnedOpen(pinned) != rows.pinnedOpen) return std::nullopt;

    for (const Placement& placed : placements)
        if (!rows.targetCounts.contains(placed.target)) return std::nullopt;  // not made by rows()

    const auto isGone = [&](const auto& entry) { return gone.holds(entry); };
    rows.pinned = std::move(pinned);
    std::erase_if(rows.vips, isGone);
    std::erase_if(rows.rows, isGone);
    std::erase_if(rows.visible, isGone);
    std::erase_if(rows.all, isGone);
    for (const Placement& placed : placements) tallyPlacement(rows, placed, -1);
    return placements.size();
}

std::optional<std::size_t> withAppended(ListRows& rows, const ListBase& before, const ListBase& after,
                                        std::span<const std::size_t> replaced, std::span<const std::size_t> added,
                                        const ListRowsOptions& options) {
    if (options.groupBySender || after.threads.size() != before.threads.size() + added.size()) return std::nullopt;
    const ListDigest* was = digestOf(before);
    const ListDigest* is = digestOf(after);
    if (!was || !is) return std::nullopt;
    Placer old(before, *was, options);
    Placer now(after, *is, options);
    struct Grown {
        std::size_t at;  // in `before`
        std::size_t to;  // in `after`
        Placement was, is;
    };
    std::vector<Grown> grown;
    grown.reserve(replaced.size());
    for (std::size_t i = 0, ahead = 0; i < replaced.size(); ++i) {
        const std::size_t at = replaced[i];
        if (at >= before.threads.size()) return std::nullopt;
        // The new conversations placed ahead of it.
        while (ahead < added.size() && added[ahead] <= at + ahead) ++ahead;
        Grown entry{at, at + ahead, old.place(at), now.place(at + ahead)};
        if (entry.was.section != entry.is.section) return std::nullopt;
        grown.push_back(std::move(entry));
    }
    std::vector<std::pair<std::size_t, Placement>> brought;
    bool atEnd = true;
    for (std::size_t n = 0; n < added.size(); ++n) {
        const std::size_t i = added[n];
        if (i >= after.threads.size() || i < n) return std::nullopt;
        Placement placed = now.place(i);
        // A new conversation would stand inside a section, not after it.
        if (placed.section == Placement::Section::pinned || placed.section == Placement::Section::vips)
            return std::nullopt;
        // i - n listed conversations stand ahead of it: fewer than all of them, and one follows it,
        // even where the new ones before it aren't shown.
        if (placed.section == Placement::Section::main && i - n < before.threads.size()) atEnd = false;
        brought.emplace_back(i, std::move(placed));
    }
    for (const Grown& entry : grown)
        if (!rows.targetCounts.contains(entry.was.target)) return std::nullopt;  // not made by rows()

    // The pinned section holds the grown conversations in their places; it must open or fold as
    // it did.
    std::unordered_map<const MessageThread*, SharedThread> swaps;
    for (const Grown& entry : grown) swaps.emplace(before.threads[entry.at].get(), after.threads[entry.to]);
    const auto swapped = [&](std::vector<SharedThread>& list) {
        for (SharedThread& thread : list)
            if (const auto found = swaps.find(thread.get()); found != swaps.end()) thread = found->second;
    };
    std::vector<SharedThread> pinned = rows.pinned;
    swapped(pinned);
    if (now.pinnedOpen(pinned) != rows.pinnedOpen) return std::nullopt;

    // New conversations among the listed ones: the main list, which keeps the base's order, is
    // walked once beside the base and takes them in their places.
    std::optional<std::vector<SharedThread>> main;
    if (!atEnd) {
        main.emplace();
        main->reserve(rows.rows.size() + brought.size());
        std::size_t r = 0;
        for (std::size_t j = 0, n = 0; j < after.threads.size(); ++j) {
            if (n < brought.size() && brought[n].first == j) {
                if (brought[n++].second.section == Placement::Section::main) main->push_back(after.threads[j]);
                continue;
            }
            if (r == rows.rows.size()) continue;
            const MessageThread* thread = rows.rows[r].threadValue();
            if (!thread) return std::nullopt;
            if (const auto found = swaps.find(thread); found != swaps.end()) thread = found->second.get();
            if (thread != after.threads[j].get()) continue;
            main->push_back(after.threads[j]);
            ++r;
        }
        if (r != rows.rows.size() || rows.visible.size() < r || rows.all.size() < r) return std::nullopt;
    }

    rows.pinned = std::move(pinned);
    swapped(rows.vips);
    swapped(rows.visible);
    swapped(rows.all);
    for (const Grown& entry : grown) {
        tallyPlacement(rows, entry.was, -1);
        tallyPlacement(rows, entry.is, +1);
    }
    for (const auto& [i, placed] : brought) tallyPlacement(rows, placed, +1);
    if (main) {
        // The sections ahead of the main list stay; the main list is the one just walked.
        const std::size_t listed = rows.rows.size();
        rows.visible.resize(rows.visible.size() - listed);
        rows.all.resize(rows.all.size() - listed);
        rows.rows.clear();
        rows.rows.reserve(main->size());
        for (const SharedThread& thread : *main) rows.rows.push_back(ListRow::thread(thread));
        rows.visible.insert(rows.visible.end(), main->begin(), main->end());
        rows.all.insert(rows.all.end(), main->begin(), main->end());
        return grown.size() * 2 + brought.size();
    }
    for (ListRow& row : rows.rows)
        if (const MessageThread* thread = row.threadValue())
            if (const auto found = swaps.find(thread); found != swaps.end()) row = ListRow::thread(found->second);
    for (const auto& [i, placed] : brought) {
        if (placed.section != Placement::Section::main) continue;
        rows.rows.push_back(ListRow::thread(after.threads[i]));
        rows.visible.push_back(after.threads[i]);
        rows.all.push_back(after.threads[i]);
    }
    return grown.size() * 2 + brought.size();
}

std::optional<std::size_t> rekept(const ListRows& rows, const ListBase& base, const ListRowsOptions& previous,
                                  const ListRowsOptions& options) {
    if (previous.keeping == options.keeping) return previous == options ? std::optional<std::size_t>(0) : std::nullopt;
    {
        ListRowsOptions same = previous;
        same.keeping = options.keeping;
        if (!(same == options)) return std::nullopt;
    }
    const ListDigest* digest = digestOf(base);
    if (!digest) return std::nullopt;

    // The conversations holding a message kept by one set and not the other.
    std::set<std::string> changed;
    std::set_symmetric_difference(previous.keeping.begin(), previous.keeping.end(), options.keeping.begin(),
                                  options.keeping.end(), std::inserter(changed, changed.end()));
    const Keeping keys(changed);
    if (keys.isEmpty()) return 0;  // keys of no message
    std::vector<std::size_t> touched;
    for (std::size_t i = 0; i < digest->threads.size(); ++i) {
        const ListDigest::Thread& thread = digest->threads[i];
        for (std::uint32_t k = 0; k < thread.messageCount; ++k)
            if (keys.mayHold(digest->messages[thread.firstMessage + k].uid) && keys.holds(thread.thread->messages[k])) {
                touched.push_back(i);
                break;
            }
    }

    // Each must show where it showed: keeping it or not then changes nothing the list draws.
    Placer before(base, *digest, previous);
    Placer after(base, *digest, options);
    ThreadSet threads;
    for (const std::size_t i : touched) {
        const Placement was = before.place(i);
        const Placement is = after.place(i);
        if (was.section != is.section) return std::nullopt;
        threads.add(base.threads[i]);
    }
    threads.seal();
    // A group holding a kept conversation unfolds; the pinned section opens.
    if (options.groupBySender && groupHolds(rows, threads)) return std::nullopt;
    if (after.pinnedOpen(rows.pinned) != rows.pinnedOpen) return std::nullopt;
    return 2 * touched.size();
}

}  // namespace corvane::ListProjection
