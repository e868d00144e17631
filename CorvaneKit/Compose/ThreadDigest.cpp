/*
 * Turns a thread into text that fits a given limit and judges whether the thread is long enough to
 * sum up. Both functions keep no state. The transcript is measured in characters, not bytes, so
 * its totals agree with the cuts made by the prefix and suffix helpers.
 */
#include "Compose/ThreadDigest.h"

#include "Store/QuoteStripper.h"
#include "Support/Text.h"

namespace corvane::ThreadDigest {

namespace {

std::size_t wordCount(std::string_view text) {
    std::size_t words = 0;
    bool inWord = false;
    for (std::size_t pos = 0; pos < text.size();) {
        const bool blank = text::isWhitespaceOrNewline(text::nextScalar(text, pos));
        if (!blank && !inWord) ++words;
        inWord = !blank;
    }
    return words;
}

}  // namespace

std::string transcript(const std::vector<ThreadDigestMessage>& messages, std::size_t maxLength) {
    std::vector<std::string> entries;
    std::vector<std::size_t> lengths;  // in characters
    for (const ThreadDigestMessage& message : messages) {
        const std::string stripped = QuoteStripper::strip(message.text);
        // Trimming comes before the cut, so outer blank space uses up none of the 2000 characters;
        // the sender's name is not counted in them.
        std::string entry =
            message.sender + ": " + text::characterPrefix(text::trimWhitespaceAndNewlines(stripped), 2000);
        lengths.push_back(text::characterCount(entry));
        entries.push_back(std::move(entry));
    }
    // Joining with "\n\n" adds two characters between entries.
    std::size_t total = 0;
    for (std::size_t length : lengths) total += length;
    if (!entries.empty()) total += 2 * (entries.size() - 1);
    std::size_t first = 0;
    // Three entries of 50 characters total 154; with a limit of 110 the first goes together with
    // its separator, leaving 102. The last entry is kept whatever its length.
    while (entries.size() - first > 1 && total > maxLength) {
        total -= lengths[first] + 2;
        ++first;
    }
    std::string joined;
    for (std::size_t i = first; i < entries.size(); ++i) {
        if (i > first) joined += "\n\n";
        joined += entries[i];
    }
    if (total <= maxLength) return joined;
    // Reached only when the one entry left is too long by itself; the cut starts with the sender's
    // name.
    return text::characterSuffix(joined, maxLength);
}

bool isWorthSummarizing(const std::vector<ThreadDigestMessage>& messages) {
    if (messages.empty()) return false;
    if (messages.size() > 2) return true;
    std::size_t words = 0;
    for (const ThreadDigestMessage& message : messages) words += wordCount(message.text);
    return words >= 220;
}

}  // namespace corvane::ThreadDigest
