#pragma once
// Replaces the signature of one sender identity by another's in a plain-text or Markdown body
// when the user changes the From.
#include <optional>
#include <string>
#include <string_view>

namespace corvane::SignatureSwap {

// The first "\n-- \n" + old signature (and a blank line before it) replaced by the new block, or
// removed when the new signature is empty; text after the old signature stays. Without the old
// signature in the body, the new one is placed as a new message's signature is.
std::string swap(std::string_view body, const std::optional<std::string>& from,
                 const std::optional<std::string>& to);

}  // namespace corvane::SignatureSwap
