#pragma once
// A short text from a message shown on a line or a few (a subject in a row, a title, a window's
// title): cut to a length a person reads, so a text item never lays out megabytes that a sender
// put in a header. Display only: the whole text stays in the store.
#include <cstddef>
#include <string>
#include <string_view>

namespace corvane::DisplayLine {

// The most characters shown.
inline constexpr std::size_t shownCharacters = 500;

// The text when it has at most `shownCharacters` characters; else its first `shownCharacters`
// characters (whole grapheme clusters) and "…". Reads at most a bounded prefix of the text.
std::string of(std::string_view text);

}  // namespace corvane::DisplayLine
