// The memoised list stages.
#include "MailStore/core/ListPipeline.h"

#include <asio/post.hpp>

#include <string>
#include <unordered_set>
#include <utility>

#include "MailStore/core/ConversationCache.h"
#include "MessageRows/ListDigest.h"
#include "MessageRows/ListProjection.h"

namespace corvane {

ListPipeline::ListPipeline(asio::any_io_executor main, asio::any_io_executor background)
    : main_(std::move(main)), background_(std::move(background)) {}

namespace {

// The same conversations in the same order, their messages alike in all that appended()'s index
// reads of them (account, mailbox, UID, date, identifiers, subject): a base recomputed after a
// message was read or starred, say.
bool sameConversations(const ListBase& a, const ListBase& b) {
    if (a.threads.size() != b.threads.size()) return false;
    for (std::size_t t = 0; t < a.threads.size(); ++t) {
        const MessageThread& x = *a.threads[t];
        const MessageThread& y = *b.threads[t];
        if (&x == &y) continue;
        if (x.messages.size() != y.messages.size()) return false;
        for (std::size_t m = 0; m < x.messages.size(); ++m) {
            const MessageSummary& one = x.messages[m];
            const MessageSummary& other = y.messages[m];
            if (one.uid != other.uid || one.date != other.date || one.accountID != other.accountID ||
                one.mailbox != other.mailbox || one.messageID != other.messageID ||
                one.inReplyTo != other.inReplyTo || one.references != other.references || one.subject != other.subject)
                return false;
        }
    }
    return true;
}

}  // namespace

void ListPipeline::store(BaseKey key, ListBase base) {
    // What appended() knows of the conversations still holds for a base of the same ones, so the
    // next page doesn't index every listed message again.
    const bool indexHolds = indexGeneration_ == generation_ && sameConversations(base_, base);
    key_ = std::move(key);
    auto old = std::exchange(base_, std::move(base));
    ++generation_;
    if (indexHolds) indexGeneration_ = generation_;
    if (old.threads.size() >= releaseThreshold) release(std::move(old));
}

template <class Value>
void ListPipeline::release(Value old) {
    // Freeing a large list's conversations takes long, and nothing waits for it; the rows
    // may hold the last references.
    if (background_) asio::post(background_, [old = std::move(old)] {});
}

const ListBase& ListPipeline::base(const BaseKey& key, const std::function<ListBaseInput()>& makeInput) {
    if (key_ == key) return base_;
    ++computations_;
    ++baseRequests_;  // a background computation still running is superseded
    const ListBaseInput input = makeInput();
    baseNow_ = input.now;
    store(key, ListProjection::base(input));
    return base_;
}

bool ListPipeline::appended(std::uint64_t from, BaseKey key, const std::function<ListBaseInput()>& makeInput,
                            std::span<const std::uint32_t> unifiedPage) {
    if (!key_ || computing_ || key_->messagesRevision != from || key.messageCount < key_->messageCount) return false;
    const std::uint64_t revision = key.messagesRevision;
    const std::size_t messageCount = key.messageCount;
    key.messagesRevision = key_->messagesRevision;
    key.messageCount = key_->messageCount;
    if (!(key == *key_)) return false;
    const ListBaseInput input = makeInput();
    if (input.messages.size() != messageCount) return false;
    if (indexGeneration_ != generation_) index_ = {};
    ListProjection::AppendedPlaces places;
    // Another mailbox's senders are let go of, so they don't pile up over a session.
    if (sendersMailbox_ != key.mailbox) {
        senders_ = {};
        sendersMailbox_ = key.mailbox;
    }
    auto grown = ListProjection::appended(base_, key_->messageCount, baseNow_, input, index_, &places, unifiedPage,
                                          &senders_);
    indexGeneration_ = generation_;
    if (!grown) return false;
    // The rows shown move on with the base: only the conversations the page grew or brought are
    // placed, not every one listed.
    std::optional<std::size_t> patched;
    if (rowsKey_ && rowsKey_->generation == generation_)
        patched = ListProjection::withAppended(editRows(), base_, *grown, places.replaced, places.added,
                                               rowsKey_->options);
    key.messagesRevision = revision;
    key.messageCount = messageCount;
    baseNow_ = input.now;
    store(std::move(key), std::move(*grown));
    indexGeneration_ = generation_;
    if (patched) {
        placements_ += *patched;
        rowsKey_->generation = generation_;
    }
    return true;
}

const ListBase& ListPipeline::base(const BaseKey& key, bool deferring,
                                   const std::function<ListBaseInput()>& makeInput,
                                   std::function<void()> onReady, std::optional<ListRowsOptions> rowsAhead) {
    if (key_ == key) return base_;
    // Only a list that stays recognisably the same may show its previous base for a moment; a
    // new mailbox, a switched threading or a search starting or ending must show at once.
    const bool defers = deferring && key.messageCount >= deferralThreshold && key_ &&
                        key_->mailbox == key.mailbox && key_->conversations == key.conversations &&
                        key_->search.terms.empty() == key.search.terms.empty();
    if (!defers) return base(key, makeInput);
    if (computing_) return base_;
    computing_ = true;
    ++computations_;
    const std::uint64_t ticket = ++baseRequests_;
    std::weak_ptr<ListPipeline> weak = weak_from_this();
    asio::post(background_, [weak, key, ticket, input = makeInput(), main = main_, onReady = std::move(onReady),
                             rowsAhead = std::move(rowsAhead)]() mutable {
        auto computed = ListProjection::base(input);
        const Date now = input.now;
        // The rows the list will ask for next, while still off the main thread.
        std::optional<ListRows> rows;
        if (rowsAhead) rows = ListProjection::rows(computed, *rowsAhead);
        asio::post(main, [weak, ticket, now, key = std::move(key), computed = std::move(computed),
                          rowsAhead = std::move(rowsAhead), rows = std::move(rows),
                          onReady = std::move(onReady)]() mutable {
            auto self = weak.lock();
            if (!self) return;
            // A base computed at once meanwhile is newer: this one never replaces it.
            if (self->baseRequests_ != ticket) {
                self->computing_ = false;
                self->release(std::move(computed));
                if (onReady) onReady();
                return;
            }
            const std::size_t placed = computed.threads.size();
            self->store(std::move(key), std::move(computed));
            self->baseNow_ = now;
            if (rows) {
                self->placements_ += placed;
                auto old = std::exchange(self->rowsValue_, std::make_shared<ListRows>(std::move(*rows)));
                if (old->all.size() >= releaseThreshold) self->release(std::move(old));
                self->rowsKey_ = RowsKey{self->generation_, std::move(*rowsAhead)};
            }
            self->computing_ = false;
            if (onReady) onReady();
        });
    });
    return base_;
}

bool ListPipeline::differsInRevisionsOnly(BaseKey& key, std::uint64_t inboxFrom) const {
    const std::uint64_t revision = std::exchange(key.messagesRevision, key_->messagesRevision);
    const std::size_t messageCount = std::exchange(key.messageCount, key_->messageCount);
    const std::uint64_t inboxRevision = key.inboxListsRevision;
    if (inboxRevision != 0 && key_->inboxListsRevision == inboxFrom) key.inboxListsRevision = inboxFrom;
    const bool same = key == *key_;
    key.messagesRevision = revision;
    key.messageCount = messageCount;
    key.inboxListsRevision = inboxRevision;
    return same;
}

bool ListPipeline::removed(std::uint64_t from, std::uint64_t inboxFrom, BaseKey key, std::size_t count,
                           const std::function<bool(const MessageSummary&)>& isRemoved,
                           std::span<const MessageSummary> listed, const InboxLists& inboxLists) {
    if (!key_ || computing_ || key_->messagesRevision != from) return false;
    const bool screening = key.inboxView && key.search.terms.empty() &&
                           (key.screenerBook.isEnabled() || !key.screenerBook.decisions.empty());
    // The inbox lists (the Screener's further mail) lost the removed messages too, and only those.
    if (!differsInRevisionsOnly(key, inboxFrom)) return false;
    const auto gone = ConversationCache::emptied(
        base_.threads, count, [](const SharedThread& thread) -> const auto& { return thread->messages; }, isRemoved);
    if (!gone) return false;
    if (screening && !screenerLearnsTheSame(key, *gone, count, listed, inboxLists)) return false;

    // The rows shown lose the same conversations, unless the patch can't hold.
    std::vector<std::size_t> dropped;
    for (std::size_t i = 0; i < gone->size(); ++i)
        if ((*gone)[i]) dropped.push_back(i);
    std::optional<std::size_t> patched;
    if (rowsKey_ && rowsKey_->generation == generation_)
        patched = ListProjection::withoutThreads(editRows(), base_, dropped, rowsKey_->options);
    if (patched) {
        placements_ += *patched;
    } else {
        rowsKey_.reset();
    }

    ListBase kept;
    const bool described = base_.digest && base_.digest->describes(base_.threads);
    std::shared_ptr<ListDigest> digest;
    if (described) {
        digest = std::make_shared<ListDigest>(*base_.digest);
        digest->threads.clear();
    }
    for (std::size_t i = 0; i < base_.threads.size(); ++i) {
        if ((*gone)[i]) continue;
        kept.threads.push_back(base_.threads[i]);
        kept.tabs.push_back(base_.tabs[i]);
        if (!base_.targets.empty()) kept.targets.push_back(base_.targets[i]);
        if (digest) digest->threads.push_back(base_.digest->threads[i]);
    }
    kept.digest = std::move(digest);
    store(std::move(key), std::move(kept));
    if (rowsKey_) rowsKey_->generation = generation_;
    return true;
}

bool ListPipeline::reflagged(std::uint64_t from, std::uint64_t inboxFrom, BaseKey key,
                             const std::function<const FlagList*(const MessageSummary&)>& flagsOf) {
    if (!key_ || computing_ || key_->messagesRevision != from || key.messageCount != key_->messageCount) return false;
    if (!differsInRevisionsOnly(key, inboxFrom)) return false;
    // The rows are placed again from the patched base's digest; only the base stage is spared.
    store(std::move(key), ListProjection::reflagged(base_, flagsOf));
    return true;
}

bool ListPipeline::screenerLearnsTheSame(const BaseKey& key, const std::vector<bool>& gone, std::size_t count,
                                         std::span<const MessageSummary> listed,
                                         const InboxLists& inboxLists) const {
    // Each message alone: a reply to a removed message may stay, and lose the conversation the
    // Screener knew it by.
    if (!key.conversations) return false;
    std::size_t found = 0;
    // The senders of removed mail older than screening, as written (copied: an address list
    // yields each address as a fresh value).
    std::unordered_set<std::string> senders;
    const auto& since = key.screenerBook.enabledSince;
    for (std::size_t i = 0; i < gone.size(); ++i) {
        if (!gone[i]) continue;
        for (const MessageSummary& message : base_.threads[i]->messages) {
            ++found;
            if (since && message.date < *since && !message.from.empty()) senders.insert(message.from.front().email);
        }
    }
    // A removed message hidden from the list (screened, snoozed, muted) taught the Screener too.
    if (found != count) return false;
    // Each such sender stays grandfathered by older mail of theirs that is left.
    const auto older = [&](const MessageSummary& message) {
        if (message.date < *since && !message.from.empty()) senders.erase(message.from.front().email);
    };
    for (const MessageSummary& message : listed) {
        if (senders.empty()) return true;
        older(message);
    }
    for (const auto& [account, list] : inboxLists)
        for (const MessageSummary& message : list) {
            if (senders.empty()) return true;
            older(message);
        }
    return senders.empty();
}

const ListRows& ListPipeline::rows(const ListBase& base, const ListRowsOptions& options) {
    RowsKey key{generation_, options};
    if (rowsKey_ == key) return *rowsValue_;
    // Another message selected: the rows stay unless a kept conversation would move.
    if (rowsKey_ && rowsKey_->generation == generation_)
        if (const auto placed = ListProjection::rekept(*rowsValue_, base, rowsKey_->options, options)) {
            placements_ += *placed;
            rowsKey_ = std::move(key);
            return *rowsValue_;
        }
    placements_ += base.threads.size();
    auto old = std::exchange(rowsValue_, std::make_shared<ListRows>(ListProjection::rows(base, options)));
    if (old->all.size() >= releaseThreshold) release(std::move(old));
    rowsKey_ = std::move(key);
    return *rowsValue_;
}

ListRows& ListPipeline::editRows() {
    if (rowsValue_.use_count() > 1) rowsValue_ = std::make_shared<ListRows>(*rowsValue_);
    return *rowsValue_;
}

}  // namespace corvane
