#include "Support/SharedText.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <ostream>

namespace corvane {

struct SharedText::Block {
    std::atomic<std::size_t> references{1};
    const std::string text;
};

namespace {

// The texts this thread made last, the latest first: the next equal one shares its block. A few,
// so that records of several shared texts (a summary's mailbox and subject) each find theirs.
constexpr std::size_t madeTextsKept = 4;
thread_local std::array<SharedText, madeTextsKept> lastMadeTexts;

}  // namespace

SharedText::SharedText(std::string text) {
    if (text.empty()) return;
    for (auto made = lastMadeTexts.begin(); made != lastMadeTexts.end(); ++made)
        if (made->block_ != nullptr && made->block_->text == text) {
            block_ = made->block_;
            retain();
            std::rotate(lastMadeTexts.begin(), made, made + 1);
            return;
        }
    text.shrink_to_fit();
    block_ = new Block{.text = std::move(text)};
    std::rotate(lastMadeTexts.begin(), lastMadeTexts.end() - 1, lastMadeTexts.end());
    lastMadeTexts.front() = *this;
}

const std::string& SharedText::str() const {
    static const std::string empty;
    return block_ != nullptr ? block_->text : empty;
}

std::ostream& operator<<(std::ostream& out, const SharedText& text) { return out << text.str(); }

void SharedText::retain() const noexcept {
    if (block_ != nullptr) block_->references.fetch_add(1, std::memory_order_relaxed);
}

void SharedText::release() noexcept {
    if (block_ != nullptr && block_->references.fetch_sub(1, std::memory_order_acq_rel) == 1) delete block_;
    block_ = nullptr;
}

}  // namespace corvane
