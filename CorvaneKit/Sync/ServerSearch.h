#pragma once
// The decisions around a search on the IMAP servers, apart from the network work itself: whether a
// query is worth sending, which mailboxes to search, the criteria of a free-text search, which
// server hits are new beside the local results, how the two are merged, and how a row found only
// on the server is marked.
#include <optional>
#include <string>
#include <vector>

#include <unicode/uversion.h>

#include "Accounts/MessageSummary.h"
#include "Accounts/SpecialUse.h"
#include "Protocols/IMAPArg.h"
#include "Support/Date.h"

U_NAMESPACE_BEGIN
class Calendar;
U_NAMESPACE_END

namespace corvane {
class SearchQuery;
}

namespace corvane::ServerSearch {

// The six search keys that match one word in the sender, the subject or anywhere in the message:
// OR FROM w OR SUBJECT w TEXT w, the word always quoted or a literal.
std::vector<IMAPArg> wordCriteria(const std::string& word);

// UID SEARCH criteria for the first `maxWords` words of a free text (split at Unicode white
// space; quotation marks are ordinary characters): "CHARSET UTF-8" first when a kept word is not
// ASCII, then each word's keys; every word must match. Empty when there is nothing to search.
std::vector<IMAPArg> criteria(std::string_view text, int maxWords);

// Whether the query gives the servers something worth asking: a text term of two characters or
// more, or (without text terms) structured criteria from an is:, has:, before: or after: term.
bool isWorthSearching(const SearchQuery& query);

struct CandidateMailbox {
    std::string path;
    std::optional<SpecialUse> specialUse;
};

// The mailboxes of one account to search, at most `limit`: those the query's folder terms admit,
// or else the all-mail mailbox alone, or else inbox, archive, sent and the current mailbox.
std::vector<std::string> mailboxPaths(const SearchQuery& query, const std::vector<CandidateMailbox>& candidates,
                                      const std::string& inboxPath, const std::optional<std::string>& currentPath,
                                      int limit);

// The server hits that are neither among the local results (by message key, or by account and
// Message-ID, wherever the copy lies) nor a repeat of an earlier hit; newest first, equal dates
// by higher UID.
std::vector<MessageSummary> newHits(const std::vector<MessageSummary>& hits, const std::vector<MessageSummary>& local);

// The local results followed by the new hits, newest first; equal dates keep that joined order.
std::vector<MessageSummary> merged(const std::vector<MessageSummary>& local, const std::vector<MessageSummary>& hits);

// "Found on server", then the account name when there is a non-empty one, then the message's year
// when it is not the current year in `calendar`; joined by " · ".
std::string subtitle(const std::optional<std::string>& accountName, Date date, Date now,
                     const icu::Calendar& calendar);

}  // namespace corvane::ServerSearch
