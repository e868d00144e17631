#pragma once
// RFC 2047 encoded words in header values: decoding any charset the library can read, and
// encoding as UTF-8 "B" words for outgoing headers.
#include <cstddef>
#include <string>
#include <string_view>

namespace corvane::EncodedWord {

// True when some scalar of the text is below U+0020 or above U+007E (TAB and line breaks
// included); false for the empty text.
bool needsEncoding(std::string_view text);

// The header value with its encoded words decoded. White space between two adjacent encoded words
// is dropped, and adjacent words in the same charset are joined before decoding so a character
// split across them survives. Malformed words stay as written. A value without "=?" is returned
// unchanged. Tests pass `steps` to learn how many bytes the scan looked at.
std::string decode(std::string_view value, std::size_t* steps = nullptr);

// The value unchanged when it needs no encoding; otherwise "=?UTF-8?B?...?=" words of at most 45
// UTF-8 bytes each (never splitting a grapheme cluster), joined by CR LF and a space.
std::string encodeIfNeeded(std::string_view value);

}  // namespace corvane::EncodedWord
