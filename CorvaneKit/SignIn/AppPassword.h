#pragma once
// Cleaning a pasted password before it is used for a login: pasted app passwords often carry
// spaces, line breaks and invisible characters.
#include <optional>
#include <string>
#include <string_view>

namespace corvane::AppPassword {

// White space and line breaks, the Unicode space, line and paragraph separators (Zs, Zl, Zp),
// and the invisible U+00AD, U+180E, U+200B, U+200C, U+200D, U+2060, U+FEFF.
bool isSpaceLike(char32_t scalar);

// For the preset id exactly "gmail" every space-like character goes (Google shows its app
// passwords in groups of four); for any other preset, or none, only those at either end.
std::string cleaned(std::string_view password, std::optional<std::string_view> presetID);

}  // namespace corvane::AppPassword
