#include "Trust/LinkTextReader.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "MIME/HTMLText.h"
#include "Support/Text.h"
#include "Trust/HTMLTagScanner.h"
#include "Trust/ScanWork.h"

namespace corvane::PrivacyShield {
namespace {

constexpr bool isTagSpace(char c) { return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' '; }

}  // namespace

LinkTextReader::LinkTextReader(std::string_view html) : html_(html) { runs_.push_back({0, 0, true}); }

void LinkTextReader::startRun(bool isText) {
    if (runs_.back().position == cursor_)
        runs_.back() = {cursor_, textCount_, isText};
    else
        runs_.push_back({cursor_, textCount_, isText});
}

void LinkTextReader::advance(std::size_t limit, std::size_t textLimit) {
    const std::size_t start = cursor_;
    while (cursor_ < limit && textCount_ < textLimit) {
        if (insideTag_) {
            const void* close = std::memchr(html_.data() + cursor_, '>', limit - cursor_);
            if (close == nullptr) {
                cursor_ = limit;
                break;
            }
            cursor_ = static_cast<std::size_t>(static_cast<const char*>(close) - html_.data()) + 1;
            insideTag_ = false;
            startRun(true);
        } else if (html_[cursor_] == '<') {
            // A link's end tag, as the direct scan sees it: "</a" then a delimiter or the end.
            const bool linkEnd =
                cursor_ + 2 < html_.size() && html_[cursor_ + 1] == '/' &&
                text::asciiLower(html_[cursor_ + 2]) == 'a' &&
                (cursor_ + 3 == html_.size() || isTagSpace(html_[cursor_ + 3]) || html_[cursor_ + 3] == '>');
            if (linkEnd) stops_.push_back(cursor_);
            startRun(false);
            insideTag_ = true;
            ++cursor_;
            if (linkEnd) break;
        } else {
            const std::size_t room = std::min(limit - cursor_, textLimit - textCount_);
            const void* open = std::memchr(html_.data() + cursor_, '<', room);
            const std::size_t stop =
                open == nullptr ? cursor_ + room : static_cast<std::size_t>(static_cast<const char*>(open) - html_.data());
            textCount_ += stop - cursor_;
            cursor_ = stop;
        }
    }
    ScanWork::add(cursor_ - start);
}

std::size_t LinkTextReader::textBefore(std::size_t position) const {
    // The last run that starts at or before position; runs are few and recent ones are asked for.
    auto run = std::upper_bound(runs_.begin(), runs_.end(), position,
                                [](std::size_t p, const Run& r) { return p < r.position; });
    --run;
    return run->textBefore + (run->isText ? position - run->position : 0);
}

std::string LinkTextReader::text(std::size_t from) {
    // Every scan that starts right after a ">" agrees from there on with one scan from the start
    // of the document (a ">" ends a tag or is text: either way the next byte is outside a tag), so
    // no byte is classified twice. Other positions are scanned directly.
    if (from >= html_.size()) return {};
    if (from == 0 || html_[from - 1] != '>' || from < lastFrom_ || from < runs_.front().position)
        return tags(html_, from);
    lastFrom_ = from;

    if (cursor_ < from) {
        // Right after a ">" the classification is outside a tag whatever came before, and nothing
        // before `from` is asked for again: the bytes in between need no classifying.
        cursor_ = from;
        insideTag_ = false;
        startRun(true);
    }
    const std::size_t start = textBefore(from);
    while (!stops_.empty() && stops_.front() < from) stops_.pop_front();
    // Runs wholly before this link are never asked for again.
    while (runs_.size() > 1 && runs_[1].position <= from) runs_.pop_front();

    const std::size_t windowEnd = html_.size() - from > linkTextWindow ? from + linkTextWindow : html_.size();
    std::size_t end = windowEnd;
    while (true) {
        if (!stops_.empty() && stops_.front() < end) end = stops_.front();
        if (cursor_ >= end || textCount_ - start >= linkTextLimit) break;
        // Up to the end, or until a stop is met (it may move the end closer).
        const std::size_t stopsBefore = stops_.size();
        advance(end, start + linkTextLimit);
        if (stops_.size() == stopsBefore) break;
    }
    const std::size_t stopCount = cursor_ >= end ? textBefore(end) : textCount_;
    const std::size_t length = std::min(stopCount - start, linkTextLimit);

    std::string collected;
    collected.reserve(length);
    // The text bytes from `from` on: the text runs' bytes, tags skipped.
    std::size_t position = from;
    auto next = std::upper_bound(runs_.begin(), runs_.end(), position,
                                 [](std::size_t p, const Run& r) { return p < r.position; });
    while (collected.size() < length) {
        const std::size_t runEnd = next == runs_.end() ? cursor_ : next->position;
        if (std::prev(next)->isText) {
            const std::size_t take = std::min(runEnd - position, length - collected.size());
            collected.append(html_.substr(position, take));
        }
        position = runEnd;
        if (next == runs_.end()) break;
        ++next;
    }
    if (text::isASCII(collected)) return HTMLText::decodeEntities(collected);
    return HTMLText::decodeEntities(text::repairUtf8(collected));
}

}  // namespace corvane::PrivacyShield
