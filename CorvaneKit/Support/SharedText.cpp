#include "Support/SharedText.h"

#include <atomic>

namespace corvane {

struct SharedText::Block {
    std::atomic<std::size_t> references{1};
    const std::string text;
};

namespace {

// The text this thread made last: the next equal one shares its block.
thread_local SharedText lastMadeText;

}  // namespace

SharedText::SharedText(std::string text) {
    if (text.empty()) return;
    if (lastMadeText.block_ != nullptr && lastMadeText.block_->text == text) {
        block_ = lastMadeText.block_;
        retain();
        return;
    }
    text.shrink_to_fit();
    block_ = new Block{.text = std::move(text)};
    lastMadeText = *this;
}

const std::string& SharedText::str() const {
    static const std::string empty;
    return block_ != nullptr ? block_->text : empty;
}

void SharedText::retain() const noexcept {
    if (block_ != nullptr) block_->references.fetch_add(1, std::memory_order_relaxed);
}

void SharedText::release() noexcept {
    if (block_ != nullptr && block_->references.fetch_sub(1, std::memory_order_acq_rel) == 1) delete block_;
    block_ = nullptr;
}

}  // namespace corvane
