#pragma once
// Quoted-printable (RFC 2045) and the "Q" form of encoded words (RFC 2047). Decoding is tolerant
// and never fails; encoding writes CR LF lines of at most 76 characters.
#include <string>
#include <string_view>

namespace corvane::QuotedPrintable {

// Decodes quoted-printable bytes. In header mode "_" stands for a space and a trailing "=" is
// kept; in body mode a trailing "=" (with any spaces or TABs after it) is dropped. Malformed
// escapes stay literal. Soft line breaks ("=", optional spaces/TABs, LF or CR LF) vanish.
std::string decode(std::string_view bytes, bool header = false);

// The quoted-printable form of a UTF-8 text: line ends normalised to CR LF, soft breaks that keep
// every line at 76 characters or fewer, and no line ending in white space. No final CR LF is
// added beyond what the text's own last line break gives.
std::string encode(std::string_view text);

}  // namespace corvane::QuotedPrintable
