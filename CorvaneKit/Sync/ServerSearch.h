#pragma once
// The decisions around a search on the IMAP servers, apart from the network work itself: which
// server hits are new beside the local results, how the two are merged, and how a row found only
// on the server is marked.
#include <optional>
#include <string>
#include <vector>

#include <unicode/uversion.h>

#include "Accounts/MessageSummary.h"
#include "Support/Date.h"

U_NAMESPACE_BEGIN
class Calendar;
U_NAMESPACE_END

namespace corvane::ServerSearch {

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
