#pragma once
// How a one-time code is shown: long all-number codes split in two halves so they are easy to
// read back. For display only; the code is always copied exactly as found.
#include <string>
#include <string_view>

namespace corvane::CodeGrouping {

// A code of six or more characters that are all numbers (of any script) as its first half (the
// shorter one for an odd length), one space and the rest; any other code unchanged.
std::string groupedCode(std::string_view code);

}  // namespace corvane::CodeGrouping
