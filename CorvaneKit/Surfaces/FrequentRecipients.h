#pragma once
// The people the user writes to most, from the sent mail: for the front page's row.
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "Accounts/MessageSummary.h"
#include "MIME/MailAddress.h"

namespace corvane::FrequentRecipients {

// Each person counted at most once per message (To and Cc together), the user's own addresses
// left out; most messages first, then the most recent, then by address. A person's record is
// the newest one seen, unless that one lacks the display name an earlier one had.
std::vector<MailAddress> top(std::span<const MessageSummary> sent, std::span<const std::string> ownAddresses,
                             std::size_t limit);

}  // namespace corvane::FrequentRecipients
