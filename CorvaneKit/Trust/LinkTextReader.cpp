#include "Trust/LinkTextReader.h"

#include <algorithm>

#include "MIME/HTMLText.h"
#include "Support/Text.h"
#include "Trust/HTMLTag.h"
#include "Trust/ScanWork.h"

namespace corvane::PrivacyShield {
namespace {

// More than a window behind the furthest the cursor runs ahead of a caller.
constexpr std::size_t kRingSize = 2 * linkTextWindow + 2;

constexpr bool isTagSpace(char c) { return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' '; }

}  // namespace

LinkTextReader::LinkTextReader(std::string_view html) : html_(html), ring_(kRingSize, 0) {}

void LinkTextReader::step() {
    const char c = html_[cursor_];
    if (insideTag_) {
        if (c == '>') insideTag_ = false;
    } else if (c == '<') {
        // A link's end tag, as the direct scan sees it: "</a" then a delimiter or the end.
        if (cursor_ + 2 < html_.size() && html_[cursor_ + 1] == '/' && text::asciiLower(html_[cursor_ + 2]) == 'a' &&
            (cursor_ + 3 == html_.size() || isTagSpace(html_[cursor_ + 3]) || html_[cursor_ + 3] == '>'))
            stops_.push_back(cursor_);
        insideTag_ = true;
    } else {
        text_.push_back(c);
        ++textCount_;
    }
    ++cursor_;
    ring_[cursor_ % kRingSize] = textCount_;
    ScanWork::add(1);
}

std::uint64_t LinkTextReader::textBefore(std::size_t position) const { return ring_[position % kRingSize]; }

std::string LinkTextReader::text(std::size_t from) {
    // Every scan that starts right after a ">" agrees from there on with one scan from the
    // start of the document (a ">" ends a tag or is text: either way the next byte is outside a
    // tag), so the document is classified once. Other positions are scanned directly.
    if (from >= html_.size()) return {};
    if (from == 0 || html_[from - 1] != '>' || from < lastFrom_ || cursor_ >= from + kRingSize)
        return tags(html_, from);
    lastFrom_ = from;

    while (cursor_ < from) step();
    const std::uint64_t start = textBefore(from);
    while (!stops_.empty() && stops_.front() < from) stops_.pop_front();

    const std::size_t windowEnd = html_.size() - from > linkTextWindow ? from + linkTextWindow : html_.size();
    std::size_t end = windowEnd;
    while (true) {
        if (!stops_.empty() && stops_.front() < end) end = stops_.front();
        if (cursor_ >= end || textCount_ - start >= linkTextLimit) break;
        step();
    }
    const std::uint64_t stopCount = cursor_ >= end ? textBefore(end) : textCount_;
    const std::size_t length = static_cast<std::size_t>(std::min<std::uint64_t>(stopCount - start, linkTextLimit));

    // Text before this link is never asked for again.
    const auto offset = static_cast<std::size_t>(start - textBase_);
    std::string collected = text_.substr(offset, length);
    if (offset > text_.size() / 2 && offset > 4096) {
        text_.erase(0, offset);
        textBase_ = start;
    }
    return HTMLText::decodeEntities(text::repairUtf8(collected));
}

}  // namespace corvane::PrivacyShield
