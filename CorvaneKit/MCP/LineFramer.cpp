#include "MCP/LineFramer.h"

#include <algorithm>
#include <cstring>

#include "Support/HashCombine.h"
#include "Support/Text.h"

namespace corvane {

namespace {

// Blank for the framer: nothing but Unicode space separators and tabs.
bool isBlank(std::string_view line) {
    std::size_t pos = 0;
    while (pos < line.size()) {
        const auto byte = static_cast<unsigned char>(line[pos]);
        if (byte < 0x80) {
            if (byte != ' ' && byte != '\t') return false;
            ++pos;
            continue;
        }
        if (!text::isWhitespace(text::nextScalar(line, pos))) return false;
    }
    return true;
}

}  // namespace

LineFramer::LineFramer(std::int64_t maxLineBytes) : maxLineBytes_(std::max<std::int64_t>(maxLineBytes, 0)) {}

std::vector<LineFramer::Item> LineFramer::append(std::string_view bytes) {
    std::vector<Item> items;
    const auto cap = static_cast<std::size_t>(maxLineBytes_);
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const void* found = std::memchr(bytes.data() + pos, '\n', bytes.size() - pos);
        const std::size_t end =
            found == nullptr ? bytes.size()
                             : static_cast<std::size_t>(static_cast<const char*>(found) - bytes.data());
        if (!discarding_) {
            // The bytes up to the line feed (or the end of this chunk) join the line, up to the
            // cap; one byte more makes the line oversized at once.
            const std::size_t run = end - pos;
            if (run > cap - buffer_.size()) {
                buffer_.clear();
                discarding_ = true;
                items.push_back(Item::oversized());
            } else {
                buffer_.append(bytes.data() + pos, run);
            }
        }
        if (found == nullptr) break;
        if (discarding_) {
            discarding_ = false;  // the overflow was reported when it happened
        } else {
            endLine(items);
        }
        buffer_.clear();  // keeps its capacity for the next line
        pos = end + 1;
    }
    return items;
}

std::vector<LineFramer::Item> LineFramer::append(std::span<const std::uint8_t> bytes) {
    return append(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void LineFramer::endLine(std::vector<Item>& items) {
    std::string_view line = buffer_;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (isBlank(line)) return;
    if (text::isValidUtf8(line)) {
        items.push_back(Item::line(std::string(line)));
    } else {
        items.push_back(Item::line(text::repairUtf8(line)));
    }
}

}  // namespace corvane

std::size_t std::hash<corvane::LineFramer::Item>::operator()(
    const corvane::LineFramer::Item& item) const noexcept {
    return corvane::hashCombined(static_cast<std::size_t>(item.kind), std::hash<std::string>{}(item.text));
}
