#pragma once
// Breaks long lines of a plain-text body at a width (78 for mail), keeping each line's quote
// prefix, indentation and list marker on its continuation lines. Lines that fit are left as
// they are; a word longer than the width is never split. Lengths count user-perceived characters.
#include <cstdint>
#include <string>
#include <string_view>

namespace corvane::PlainTextWrapper {

inline constexpr std::int64_t kMailWidth = 78;

// Each line (CR LF and LF end a line) wrapped; lines joined with "\n".
std::string wrap(std::string_view text, std::int64_t width = kMailWidth);
// One line (no line feed) as one or more lines joined with "\n". The signature separator "-- "
// is kept as it is.
std::string wrapLine(std::string_view line, std::int64_t width = kMailWidth);
// The text without the spaces (U+0020) at its end.
std::string_view trimmingTrailingSpaces(std::string_view text);

}  // namespace corvane::PlainTextWrapper
