// The memoised list stages.
#include "MailStore/core/ListPipeline.h"

#include <asio/post.hpp>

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
    store(key, ListProjection::base(makeInput()));
    return base_;
}

const ListBase& ListPipeline::base(const BaseKey& key, bool deferring, const std::function<ListBaseInput()>& makeInput,
                                   std::function<void()> onReady) {
    if (key_ == key) return base_;
    // Only a list that stays recognisably the same may show its previous base for a moment; a
    // new mailbox, a switched threading or a search starting or ending must show at once.
    const bool defers = deferring && key.messages.size() >= deferralThreshold && key_ &&
                        key_->mailbox == key.mailbox && key_->conversations == key.conversations &&
                        key_->search.terms.empty() == key.search.terms.empty();
    if (!defers) return base(key, makeInput);
    if (computing_) return base_;
    computing_ = true;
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

const ListRows& ListPipeline::rows(const ListBase& base, const ListRowsOptions& options) {
    RowsKey key{generation_, options};
    if (rowsKey_ == key) return rowsValue_;
    rowsValue_ = ListProjection::rows(base, options);
    rowsKey_ = std::move(key);
    return rowsValue_;
}

}  // namespace corvane
