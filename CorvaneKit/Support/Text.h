#pragma once
// Unicode text helpers over ICU for UTF-8 strings. "Character" means an extended grapheme
// cluster (CR LF and emoji sequences are one character); "scalar" a Unicode code point.
// Case mapping always uses the root locale, never the user's (no Turkish dotless i surprises).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::text {

// --- UTF-8 scalars -------------------------------------------------------------------------
bool isValidUtf8(std::string_view s);
// The length of the longest prefix of s made of whole well-formed sequences: where the first
// ill-formed one begins, or s.size() when s is valid. A shorter prefix is valid exactly when it
// ends before a byte that isn't a continuation byte (0x80-0xBF).
std::size_t validUtf8Length(std::string_view s);
// Replaces every ill-formed sequence with U+FFFD.
std::string repairUtf8(std::string_view s);
// Decodes the scalar at s[pos] (well-formed input assumed; ill-formed bytes yield U+FFFD and
// advance one byte) and moves pos past it.
char32_t nextScalar(std::string_view s, std::size_t& pos);
void appendScalar(std::string& out, char32_t scalar);
// UTF-16 big-endian bytes (an odd last byte ignored) as UTF-8; a surrogate without its partner
// becomes U+FFFD.
std::string utf8FromUTF16BigEndian(std::span<const std::uint8_t> bytes);
std::string utf8FromUTF16BigEndian(std::string_view bytes);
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
// How many bytes the text begins with that are below 0x80 (its size when all are).
std::size_t asciiPrefixLength(std::string_view text);
// True when every byte is below 0x80; true for the empty text.
inline bool isASCII(std::string_view text) { return !containsNonASCII(text); }
// True when the first and the last byte are visible ASCII ("!" to "~"), so that trimming white
// space and newlines leaves the text as it is; false for the empty text.
inline bool hasVisibleASCIIEnds(std::string_view text) {
    const auto visible = [](char c) { return c > ' ' && c < 0x7F; };
    return !text.empty() && visible(text.front()) && visible(text.back());
}

// The pieces between separators, empty ones left out.
std::vector<std::string_view> nonEmptyPieces(std::string_view text, char separator);
// The text with every CR LF pair turned into LF (a lone CR stays).
std::string withLineFeeds(std::string_view text);
// The text split at LF, without the LFs: a text ending in LF gives an empty last line, an empty
// text one empty line.
std::vector<std::string_view> splitLines(std::string_view text);
// The same split at LF and at CR LF: a CR that ends a line goes with its LF, any other CR stays.
std::vector<std::string_view> splitLinesAtLFOrCRLF(std::string_view text);
// The runs of characters that are not Unicode white space (the no-break space is), joined with
// single spaces.
std::string collapsedWhitespace(std::string_view text);

// --- Percent-encoding --------------------------------------------------------------------------
// "%XX" escapes (hex of either case) decoded; nullopt for a malformed escape or a result that is
// not UTF-8.
std::optional<std::string> percentDecoded(std::string_view text);
// The same, or the text as written when it does not decode.
std::string percentDecodedOrAsWritten(std::string_view text);
// "%XX" escapes decoded into bytes that need not be UTF-8; a "%" without two hex digits after it
// stays as written.
std::string percentDecodedKeepingBadEscapes(std::string_view text);
// Every byte for which `keep` is false becomes "%" and two upper-case hex digits.
std::string percentEncoded(std::string_view bytes, bool (*keep)(unsigned char byte));

// --- Numbers -----------------------------------------------------------------------------------
// A whole decimal integer with an optional sign ("+" accepted, not "+-"); nullopt for anything
// else or on overflow.
std::optional<std::int64_t> parseInteger(std::string_view text);
// A whole decimal number of ASCII digits alone, as the fields of written dates are: no sign, no
// space; nullopt for anything else or on overflow.
std::optional<std::int64_t> parseDigits(std::string_view text);

// --- Case, folding, normalisation -------------------------------------------------------------
// These return well-formed UTF-8: ill-formed input bytes come out as U+FFFD. Texts over 2 GiB
// are refused with std::length_error (ICU counts in 32 bits).
std::string lowercased(std::string_view s);
std::string uppercased(std::string_view s);
// ASCII-only case mapping, for protocol tokens; other bytes stay as they are.
constexpr char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
constexpr char asciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
std::string asciiLowercased(std::string_view s);
std::string asciiUppercased(std::string_view s);
bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b);
// Full Unicode case folding.
std::string caseFolded(std::string_view s);
// Case folding plus removal of diacritics (NFD, drop non-spacing marks, NFC).
std::string foldedForSearch(std::string_view s);
std::string nfc(std::string_view s);
std::string nfd(std::string_view s);

}  // namespace corvane::text
