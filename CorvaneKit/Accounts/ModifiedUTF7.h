#pragma once
// IMAP's modified UTF-7 mailbox names (RFC 3501 section 5.1.3). Names stay in this wire form
// wherever they meet the server or the disk; these convert at the edges. Neither ever fails.
#include <string>
#include <string_view>

namespace corvane::ModifiedUTF7 {

// The display text of a wire name. A name without "&" comes back unchanged (servers that send
// raw UTF-8 pass through); "&-" is "&"; an unterminated run is kept as it stands; an
// undecodable run disappears and broken surrogates become U+FFFD.
std::string decode(std::string_view name);

// The wire form of a name: printable ASCII as itself ("&" as "&-"), every other run of scalars
// as "&", modified base64 of its UTF-16 units, "-".
std::string encode(std::string_view name);

}  // namespace corvane::ModifiedUTF7
