#pragma once
// Cuts the quoted history, the signature and the quoted copies of earlier messages off a plain
// text body, leaving what the sender wrote this time.
#include <string>
#include <string_view>

namespace corvane::QuoteStripper {

// The kept lines joined with "\n": quoted (">") lines dropped wherever they stand; everything
// from a signature separator, an attribution line, an "-----Original Message-----" or underscore
// rule, or a "From:" header block on; blank lines at the start and end dropped, runs of blank
// lines folded into one. Never fails.
std::string strip(std::string_view text);

// Whether `line` opens a quoted message: "On ... wrote:" (also broken over two lines, the next
// line ending in "wrote:") and its German, French, Spanish, Italian and Dutch forms.
bool isAttributionLine(std::string_view line, std::string_view next);

}  // namespace corvane::QuoteStripper
