#pragma once
// The text key under which the app matches senders (follow-ups, reply-later records, ...), and
// the domain part of an address.
#include <optional>
#include <string>
#include <string_view>

#include "Accounts/MessageSummary.h"
#include "MIME/MailAddress.h"

namespace corvane::SenderKey {

// The normalised address of the summary's first From entry; none without a sender or when that
// address doesn't normalise. Display names and later entries are ignored.
std::optional<std::string> key(const MessageSummary& summary);
// The normalised address of `address`; the display name is ignored.
std::optional<std::string> key(const MailAddress& address);

// Everything after the last "@" (possibly empty), or the whole text when there is none. No
// trimming, letter case kept.
std::string domainPart(std::string_view address);

}  // namespace corvane::SenderKey
