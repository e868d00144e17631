// The test of one message summary against a query, for messages already in memory.
#include <unicode/calendar.h>

#include <algorithm>

#include "Accounts/MessageSummary.h"
#include "Store/GmailLabelSearch.h"
#include "Store/SearchCharacters.h"
#include "Store/SearchQuery.h"
#include "Support/Text.h"

namespace corvane {

namespace {

// Name and address form one string, so a needle can match either of them or run across both.
std::string written(const MailAddress& address) {
    if (address.name && !address.name->empty()) return *address.name + " <" + address.email + ">";
    return address.email;
}

void appendAddresses(std::vector<std::string>& out, const AddressList& addresses) {
    for (const MailAddress& address : addresses) out.push_back(written(address));
}

}  // namespace

// A message has to pass each test; the first failure ends the check. The flag filters and the date
// window are settled once, before the loop that compares text term by term.
bool SearchQuery::matches(const MessageSummary& message, const icu::Calendar& calendar, Date now) const {
    if (const auto attachment = attachmentFilter(); attachment && *attachment != message.hasAttachments)
        return false;
    // Seen is the opposite of unread, so here equality is the mismatch: wanting unread (true)
    // rejects a seen message (true).
    if (const auto unread = unreadFilter(); unread && message.isSeen() == *unread) return false;
    if (const auto flagged = flaggedFilter(); flagged && message.isFlagged() != *flagged) return false;
    if (const auto answered = answeredFilter(); answered && message.isAnswered() != *answered) return false;
    const DateWindow window = dateWindow(calendar, now);
    if (window.start && message.date < *window.start) return false;
    // The end is exclusive: a message dated exactly at it is out, while one dated exactly at the
    // start is in.
    if (window.end && message.date >= *window.end) return false;

    for (const SearchTerm& term : terms) {
        // Built anew for each term, so the texts of one field never serve another.
        std::vector<std::string> candidates;
        switch (term.field) {
            case SearchField::text:
                candidates = {message.subject, message.snippet};
                appendAddresses(candidates, message.from);
                appendAddresses(candidates, message.to);
                appendAddresses(candidates, message.cc);
                break;
            case SearchField::from:
                appendAddresses(candidates, message.from);
                break;
            // Copy recipients count as recipients, so a "to" term also finds people in cc.
            case SearchField::to:
                appendAddresses(candidates, message.to);
                appendAddresses(candidates, message.cc);
                break;
            case SearchField::subject:
                candidates = {message.subject};
                break;
            case SearchField::in:
                // Only label terms are tested here; other mailbox terms are passed over. The
                // message fails when the label is there but negated, or missing but wanted.
                if (term.alias == SearchTerm::labelAlias &&
                    GmailLabelSearch::messageHasLabelMatching(message, term.value) == term.negated)
                    return false;
                continue;
            default:
                continue;  // chosen by the caller (mailboxes, accounts) or by the filters above
        }
        // Needle and candidates get the same folding, without which the plain substring search
        // would miss matches. Each candidate is searched alone, so a phrase cannot match half in
        // the subject and half in the snippet.
        const std::string needle = text::foldedForSearch(term.value);
        const bool found = std::ranges::any_of(candidates, [&](const std::string& candidate) {
            return text::foldedForSearch(candidate).find(needle) != std::string::npos;
        });
        // Rejects both failures at once: a wanted text that is missing (false, false) and an
        // excluded text that is present (true, true).
        if (found == term.negated) return false;
    }
    return true;
}

}  // namespace corvane
