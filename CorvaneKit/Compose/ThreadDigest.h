#pragma once
// A thread as a plain-text transcript for the AI features, and whether it is worth summarising.
#include <cstddef>
#include <string>
#include <vector>

#include "Compose/ThreadDigestMessage.h"

namespace corvane::ThreadDigest {

// "Sender: text" per message (quotes stripped, 2000 characters at most each), joined by blank
// lines; the earliest messages are left out while it is too long, and then the last `maxLength`
// characters are kept.
std::string transcript(const std::vector<ThreadDigestMessage>& messages, std::size_t maxLength);

// More than two messages, or 220 words or more in the raw texts together.
bool isWorthSummarizing(const std::vector<ThreadDigestMessage>& messages);

}  // namespace corvane::ThreadDigest
