#pragma once
// Unicode text helpers over ICU for UTF-8 strings. "Character" means an extended grapheme
// cluster (CR LF and emoji sequences are one character); "scalar" a Unicode code point.
// Case mapping always uses the root locale, never the user's (no Turkish dotless i surprises).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::text {

// --- UTF-8 scalars -------------------------------------------------------------------------
bool isValidUtf8(std::string_view s);
// Replaces every ill-formed sequence with U+FFFD.
std::string repairUtf8(std::string_view s);
// Decodes the scalar at s[pos] (well-formed input assumed; ill-formed bytes yield U+FFFD and
// advance one byte) and moves pos past it.
char32_t nextScalar(std::string_view s, std::size_t& pos);
void appendScalar(std::string& out, char32_t scalar);
std::size_t scalarCount(std::string_view s);
// The first n scalars.
std::string_view scalarPrefix(std::string_view s, std::size_t n);

// --- Characters (grapheme clusters) --------------------------------------------------------
std::size_t characterCount(std::string_view s);
// The first n characters.
std::string characterPrefix(std::string_view s, std::size_t n);
// The last n characters.
std::string characterSuffix(std::string_view s, std::size_t n);

// --- White space -----------------------------------------------------------------------------
// White space: the Unicode space separators (Zs) and TAB.
bool isWhitespace(char32_t c);
// White space and newlines: the above plus U+000A-U+000D, U+0085, U+2028, U+2029.
bool isWhitespaceOrNewline(char32_t c);
std::string_view trimWhitespace(std::string_view s);
std::string_view trimWhitespaceAndNewlines(std::string_view s);
// Only ASCII spaces and tabs, for protocol and header text.
std::string_view trimSpacesAndTabs(std::string_view s);

// True when a byte (so a scalar) of the text is beyond ASCII; false for the empty text.
bool containsNonASCII(std::string_view text);

// The pieces between separators, empty ones left out.
std::vector<std::string_view> nonEmptyPieces(std::string_view text, char separator);
// "%XX" escapes decoded; nullopt for a malformed escape or a result that is not UTF-8.
std::optional<std::string> percentDecoded(std::string_view text);

// --- Numbers -----------------------------------------------------------------------------------
// A whole decimal integer with an optional sign ("+" accepted, not "+-"); nullopt for anything
// else or on overflow.
std::optional<std::int64_t> parseInteger(std::string_view text);

// --- Case, folding, normalisation -------------------------------------------------------------
// These return well-formed UTF-8: ill-formed input bytes come out as U+FFFD. Texts over 2 GiB
// are refused with std::length_error (ICU counts in 32 bits).
std::string lowercased(std::string_view s);
std::string uppercased(std::string_view s);
// ASCII-only lower-casing, for protocol tokens.
std::string asciiLowercased(std::string_view s);
bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b);
// Full Unicode case folding.
std::string caseFolded(std::string_view s);
// Case folding plus removal of diacritics (NFD, drop non-spacing marks, NFC).
std::string foldedForSearch(std::string_view s);
std::string nfc(std::string_view s);
std::string nfd(std::string_view s);

}  // namespace corvane::text
