#pragma once
// Finding mail by Gmail label: the LIKE patterns the store matches against a message's stored
// labels (U+001E, the lower-cased labels joined by U+001E, U+001E), which stored labels a search
// term names, and whether one message carries a label the term names. Plain words such as "inbox"
// or "spam" stand for Gmail's system labels.
#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

struct Mailbox;
struct MessageSummary;

namespace GmailLabelSearch {

// The system label (lower case, with its backslash) a lower-case word stands for, or empty.
std::string_view systemLabel(std::string_view lowercaseWord);

// Backslash before every backslash, "%" and "_" (the patterns use ESCAPE '\').
std::string likeEscaped(std::string_view text);

// True when the term, trimmed of spaces and tabs, holds a character beyond ASCII.
bool termIsNonASCII(std::string_view term);

// The system-label pattern when the term is a system word, the whole-label pattern, and the
// last-level pattern when the term holds no "/"; nothing for a blank term.
std::vector<std::string> searchPatterns(std::string_view term);

// The stored labels (server form, ascending) whose decoded name, or last level when the term has
// no "/", equals the term ignoring case; system labels skipped. Stops once `limit` are found
// (one gets through even for a limit below 1).
std::vector<std::string> matchingLabels(std::string_view term, const std::set<std::string>& labels, long limit);

// Whether the message carries a label the term names; otherwise whether its folder is the one the
// term names.
bool messageHasLabelMatching(const MessageSummary& message, std::string_view term);

// Sorts label names ascending by the locale's collation, letter case aside (a stable sort).
void sortByName(std::vector<std::string>& names);

// The label names the picker offers, sorted by a localized case-insensitive comparison and
// de-duplicated ignoring case (the first form met wins): the account's selectable folders without
// a special use (not the inbox, nothing under "[Gmail]" or "[Google Mail]"), levels joined by
// "/", then the decoded user labels of the selected messages.
std::vector<std::string> choices(const std::vector<Mailbox>& mailboxes, const std::vector<MessageSummary>& messages);

}  // namespace GmailLabelSearch
}  // namespace corvane
