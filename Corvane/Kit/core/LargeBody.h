#pragma once
// A message whose text bodies are large: the work a view does over its whole text (reply ideas, a
// reply's quote) goes off the window's thread, where it would stall the window in proportion to
// the text. Smaller bodies are worked on at once, as before.
#include <cstddef>

namespace corvane {

struct ParsedMessage;

namespace LargeBody {

inline constexpr std::size_t bytes = std::size_t(64) << 10;

// The plain and HTML bodies together hold more than `bytes`.
bool holds(const ParsedMessage& message);

}  // namespace LargeBody
}  // namespace corvane
