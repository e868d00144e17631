#pragma once
// A plain body cut into blocks that a reader lays out one at a time, so that only the blocks on
// screen are ever laid out, whatever the body's size. A block ends after the first line break once
// it holds `target` bytes; a line that runs on past `longest` bytes is cut at its last space before
// that (else at a UTF-8 scalar's boundary). A body of up to `target` bytes is one block. One pass
// over the text: each block is looked at once, within `longest` bytes of its start.
#include <cstddef>
#include <string_view>
#include <vector>

namespace corvane::PlainBodyBlocks {

inline constexpr std::size_t target = 2000;
inline constexpr std::size_t longest = 8000;

// Where each block starts, the first at 0 (none for the empty text). The blocks follow each other:
// together they are the whole text.
std::vector<std::size_t> starts(std::string_view text);

// What a block shows: the block without the line break it ends with (the next block starts on a
// line of its own anyway).
std::string_view shown(std::string_view block);

}  // namespace corvane::PlainBodyBlocks
