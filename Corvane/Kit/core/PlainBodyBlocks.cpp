#include "Kit/core/PlainBodyBlocks.h"

#include <algorithm>
#include <cstring>

namespace corvane::PlainBodyBlocks {

namespace {

bool isContinuationByte(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// Where the block starting at `start` ends.
std::size_t blockEnd(std::string_view text, std::size_t start) {
    const std::size_t size = text.size();
    if (size - start <= target) return size;
    const std::size_t from = start + target;
    const std::size_t window = std::min(size, start + longest);
    // A line break just past the window still ends this block: the next never starts with one.
    const std::size_t looked = std::min(size, window + 1);
    if (const void* found = std::memchr(text.data() + from - 1, '\n', looked - (from - 1)))
        return std::size_t(static_cast<const char*>(found) - text.data()) + 1;
    if (window == size) return size;
    // A line longer than a block: after its last space in reach, else at a scalar's start.
    for (std::size_t at = window; at > from; --at)
        if (text[at - 1] == ' ') return at;
    std::size_t at = window;
    while (at > from && isContinuationByte(text[at])) --at;
    return at;
}

}  // namespace

std::vector<std::size_t> starts(std::string_view text) {
    std::vector<std::size_t> out;
    out.reserve(text.size() / target + 1);
    for (std::size_t at = 0; at < text.size(); at = blockEnd(text, at)) out.push_back(at);
    return out;
}

std::string_view shown(std::string_view block) {
    if (!block.ends_with('\n')) return block;
    block.remove_suffix(1);
    if (block.ends_with('\r')) block.remove_suffix(1);
    return block;
}

}  // namespace corvane::PlainBodyBlocks
