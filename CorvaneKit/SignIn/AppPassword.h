#pragma once
// Cleaning a pasted password before it is used for a login: pasted app passwords often carry
// spaces, line breaks and invisible characters.
#include <optional>
#include <string>
#include <string_view>

namespace corvane {
struct AccountPreset;
}

namespace corvane::AppPassword {

// White space and line breaks, the Unicode space, line and paragraph separators (Zs, Zl, Zp),
// and the invisible U+00AD, U+180E, U+200B, U+200C, U+200D, U+2060, U+FEFF.
bool isSpaceLike(char32_t scalar);

// For the preset id exactly "gmail" every space-like character goes (Google shows its app
// passwords in groups of four); for any other preset, or none, only those at either end.
std::string cleaned(std::string_view password, std::optional<std::string_view> presetID);

// Where the user creates an app password: for Gmail the Google page that opens for `email`;
// otherwise the preset's own page when it is an absolute URL.
std::optional<std::string> appPasswordURL(const AccountPreset& preset, std::string_view email);

}  // namespace corvane::AppPassword
