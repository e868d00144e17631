#pragma once
// Turns the app's Inbox lists into the widget snapshot (the newest unread Primary conversations,
// redacted) and into desktop-search records. Pure functions.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Support/Date.h"
#include "Surfaces/InboxCandidate.h"
#include "Surfaces/SpotlightRecord.h"
#include "Surfaces/WidgetSnapshot.h"

namespace corvane::WidgetSnapshotBuilder {

// `accounts` and `totalUnread` pass through unchanged; the items are the newest unread message
// of each Primary conversation, newest first, at most `limit` (at least 1) of them.
WidgetSnapshot build(const std::vector<WidgetSnapshot::Account>& accounts, std::span<const InboxCandidate> candidates,
                     std::int64_t totalUnread, bool hideSubjects, std::size_t limit, Date now);

// One record per Primary Inbox message, read or not, newest first, at most `limit`.
std::vector<SpotlightRecord> spotlightRecords(std::span<const InboxCandidate> candidates, std::size_t limit);

// What groups the widget's items into conversations: the account id, U+001F, then the
// conversation's first known id, lower-cased (the first References entry, In-Reply-To, Message-ID,
// or "s:" and the subject as stored).
std::string conversationKey(const InboxCandidate& candidate);

// The first From address's display name (an empty one included), else its address, else
// "(no sender)".
std::string senderText(const MessageSummary& message);
// The subject trimmed, its sign-in links hidden and its codes redacted; "(no subject)" when
// nothing is left.
std::string redactedSubject(std::string_view subject);

}  // namespace corvane::WidgetSnapshotBuilder
