#pragma once
// Raw RFC 5322 message bytes to a tree of MIME entities. Never fails: whatever the bytes, a tree
// comes back. No transfer decoding or charset conversion happens while parsing; MIMEPart offers
// both on demand. Multiparts are split down to depth 20; deeper ones stay raw leaves (ParsedMessage
// offers each whole as an attached message).
#include <string_view>
#include <utility>
#include <vector>

#include "MIME/MIMEPart.h"

namespace corvane::MIMEParser {

// Nesting below which a multipart entity is still split into its parts.
inline constexpr int maxDepth = 20;

// A whole message, parsed with the default content type "text/plain" at depth 0. The parts'
// bodies are slices of `message`, which must outlive the tree.
MIMEPart parse(std::string_view message);

// One entity at the given nesting depth; entities without a usable Content-Type get
// defaultContentType.
MIMEPart parse(std::string_view entity, std::string_view defaultContentType, int depth);

// The header block (without its ending empty line; it may end in a CR) and the body, as slices of
// the input. Without an empty line everything is header block.
std::pair<std::string_view, std::string_view> splitHeaderBlock(std::string_view entity);

// The body parts of a multipart body between "--boundary" lines, as slices of the input; the
// preamble and anything after the close delimiter are dropped. Empty when there is no delimiter.
std::vector<std::string_view> splitParts(std::string_view body, std::string_view boundary);

// Whether any line of the body is a delimiter line of the boundary (a part or the close one).
bool holdsDelimiterLine(std::string_view body, std::string_view boundary);

}  // namespace corvane::MIMEParser
