#pragma once
// Whether a conversation's newest message waits for the user's answer: it is in the Primary tab,
// recent, from a person (not the user, not an automated sender, not list mail), addressed to the
// user, not yet answered or dismissed, and its new text asks something. Pure functions.
#include <array>
#include <chrono>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Accounts/MessageSummary.h"
#include "Organize/InboxTab.h"
#include "Organize/ReplyDismissals.h"
#include "Support/Date.h"

namespace corvane {

// The text split at ".", "_", "-" and "+", empty pieces dropped, order and case kept.
std::vector<std::string_view> addressWords(std::string_view text);

namespace NeedsReplyClassifier {

// Lower case. Sender words, compared with the whole local part and with each of its words.
extern const std::array<std::string_view, 29> automatedSenderWords;
// A text or subject holding one of these never needs a reply.
extern const std::array<std::string_view, 27> automatedPhrases;
// Cut out of the text before the question and request tests.
extern const std::array<std::string_view, 12> neutralPhrases;
// Each one a request on its own (English, German, French, Spanish, Italian, Dutch).
extern const std::array<std::string_view, 95> requestPhrases;

// `messages` oldest first, at least one (none: false); the last is the candidate. `ownAddresses`
// and `repliedIDs` as normalised addresses and lower-cased Message-IDs.
bool needsReply(const std::vector<MessageSummary>& messages, const std::set<std::string>& ownAddresses,
                InboxTab tab, const std::set<std::string>& repliedIDs, const ReplyDismissals& dismissals,
                std::chrono::seconds maxAge, Date now);

// The lower-cased In-Reply-To and References entries of the user's sent messages.
std::set<std::string> repliedMessageIDs(const std::vector<MessageSummary>& sent);

// A question or a request in the unquoted text (links removed) or a question in the subject,
// unless either reads as automated mail.
bool hasRequestCue(std::string_view subject, std::string_view text);

// Every space-separated piece that looks like a link ("://" or a "www." start) emptied.
std::string removingLinks(std::string_view text);

// An address that does not normalise, or whose local part (or one of its words) is a typical
// automated sender's.
bool isAutomatedSender(std::string_view address);

}  // namespace NeedsReplyClassifier

}  // namespace corvane
