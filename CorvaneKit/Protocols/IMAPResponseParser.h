#pragma once
// Turns one whole frame (from IMAPFramer) into one IMAPResponse. Stateless: every frame is read by
// itself with a fresh tokenizer. Response codes are handed on as text; the client interprets the
// ones it needs. Keywords are compared upper-cased; tags, codes, texts, names and flags keep the
// server's letter case.
#include <expected>
#include <string_view>

#include "Protocols/IMAPParseError.h"
#include "Protocols/IMAPResponse.h"
#include "Protocols/IMAPTokenizer.h"

namespace corvane::IMAPResponseParser {

// Fails with "empty response", "bad tagged status <WORD>", "bad FETCH" or any tokenizer error.
// Unrecognised untagged responses never fail: they become UntaggedResponse::Other.
std::expected<IMAPResponse, IMAPParseError> parse(std::string_view frame);

// The untagged response after the "*", with the tokenizer positioned just after it.
std::expected<UntaggedResponse, IMAPParseError> parseUntagged(IMAPTokenizer& tokenizer);

}  // namespace corvane::IMAPResponseParser
