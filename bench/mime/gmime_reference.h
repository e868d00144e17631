#pragma once
// The reference parser of the MIME benchmark: GMime 3, parsing a message and decoding every leaf
// (transfer encoding, and the charset of text leaves to UTF-8), kept out of the rest of the
// benchmark so glib's headers stay in one file.
#include <cstddef>
#include <string_view>

namespace bench {
void gmimeInit();
// Parses one message and decodes all of its leaves; returns the decoded byte count.
std::size_t gmimeParseAll(std::string_view raw);
}  // namespace bench
