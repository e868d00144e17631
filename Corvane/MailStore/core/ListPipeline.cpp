// The memoised list stages.
#include "MailStore/core/ListPipeline.h"

#include <asio/post.hpp>

#include "MailStore/core/ConversationCache.h"
#include "MessageRows/ListDigest.h"
#include "MessageRows/ListProjection.h"

namespace corvane {

ListPipeline::ListPipeline(asio::any_io_executor main, asio::any_io_executor background)
    : main_(std::move(main)), background_(std::move(background)) {}

void ListPipeline::store(BaseKey key, ListBase base) {
    key_ = std::move(key);
    base_ = std::move(base);
    ++generation_;
}

const ListBase& ListPipeline::base(const BaseKey& key, const std::function<ListBaseInput()>& makeInput) {
    if (key_ == key) return base_;
    ++computations_;
    store(key, ListProjection::base(makeInput()));
    return base_;
}

const ListBase& ListPipeline::base(const BaseKey& key, bool deferring, const std::function<ListBaseInput()>& makeInput,
                                   std::function<void()> onReady) {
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
    std::weak_ptr<ListPipeline> weak = weak_from_this();
    asio::post(background_, [weak, key, input = makeInput(), main = main_, onReady = std::move(onReady)]() mutable {
        auto computed = ListProjection::base(input);
        asio::post(main, [weak, key = std::move(key), computed = std::move(computed),
                          onReady = std::move(onReady)]() mutable {
            auto self = weak.lock();
            if (!self) return;
            self->store(std::move(key), std::move(computed));
            self->computing_ = false;
            if (onReady) onReady();
        });
    });
    return base_;
}

bool ListPipeline::removed(std::uint64_t from, BaseKey key, std::size_t count,
                           const std::function<bool(const MessageSummary&)>& isRemoved) {
    if (!key_ || computing_ || key_->messagesRevision != from) return false;
    const bool screening = key.inboxView && key.search.terms.empty() &&
                           (key.screenerBook.isEnabled() || !key.screenerBook.decisions.empty());
    if (screening) return false;
    const std::uint64_t revision = key.messagesRevision;
    const std::size_t messageCount = key.messageCount;
    key.messagesRevision = key_->messagesRevision;
    key.messageCount = key_->messageCount;
    if (key != *key_) return false;
    const auto gone = ConversationCache::emptied(
        base_.threads, count, [](const SharedThread& thread) -> const auto& { return thread->messages; }, isRemoved);
    if (!gone) return false;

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
    key.messagesRevision = revision;
    key.messageCount = messageCount;
    store(std::move(key), std::move(kept));
    return true;
}

const ListRows& ListPipeline::rows(const ListBase& base, const ListRowsOptions& options) {
    RowsKey key{generation_, options};
    if (rowsKey_ == key) return rowsValue_;
    rowsValue_ = ListProjection::rows(base, options);
    rowsKey_ = std::move(key);
    return rowsValue_;
}

}  // namespace corvane
