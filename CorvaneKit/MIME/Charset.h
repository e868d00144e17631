#pragma once
// Turning labelled bytes into text. Never fails: bytes that cannot be read as labelled are read
// as UTF-8 and, failing that, as Windows-1252 (which accepts every byte).
#include <optional>
#include <string>
#include <string_view>

namespace corvane::Charset {

// A label made comparable: trimmed of white space and newlines, lower-cased, one pair of
// enclosing double quotes removed, anything from the first "*" on dropped (RFC 2231 language).
// An absent label gives "".
std::string normalize(std::optional<std::string_view> label);

// UTF-8 text of bytes in the labelled charset. UTF-8 and ASCII labels (and no label) read UTF-8
// with a whole-text Windows-1252 fallback; ISO 8859-1 labels read as Windows-1252; ISO 8859-15
// has its own table; other charsets go through ICU converters, falling back like UTF-8 when the
// name is unknown or the bytes are invalid in it. ISO-2022-JP pieces joined as bytes (a shift back
// to ASCII right before the next piece's designation) read as one text.
std::string decode(std::string_view bytes, std::optional<std::string_view> label);
// decode() of bytes the caller no longer needs: when they are already the text, they come back
// as they are, without a copy.
std::string decodeOwned(std::string&& bytes, std::optional<std::string_view> label);

// The ICU converter name for a normalised charset name outside the fixed tables, or nullopt when
// neither the built-in list nor the IANA registry knows it.
std::optional<std::string> encoding(std::string_view normalizedName);

// One character per byte: ISO 8859-1 with 0x80-0x9F from the WHATWG windows-1252 index (the five
// undefined positions stand for the C1 control of the same number).
std::string decodeWindows1252(std::string_view bytes);

// ISO 8859-15.
std::string decodeLatin9(std::string_view bytes);

// UTF-8 when the whole sequence is valid UTF-8, else Windows-1252. For unlabelled bytes such as
// raw header blocks.
std::string decodeHeaderBytes(std::string_view bytes);
// The same text without a copy when the bytes are valid UTF-8 (they are then the text); else the
// text is written into storage, which the result views.
std::string_view headerText(std::string_view bytes, std::string& storage);

}  // namespace corvane::Charset
