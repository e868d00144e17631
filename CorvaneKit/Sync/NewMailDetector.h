#pragma once
// Which of a mailbox's freshly fetched summaries count as new mail: only messages above the
// highest UID cached before the sync, unread and not drafts, and nothing at all on a mailbox's
// first sync or after the server renumbered it.
#include <cstdint>
#include <optional>
#include <vector>

#include "Accounts/CachedMailbox.h"
#include "Accounts/MessageSummary.h"

namespace corvane::NewMailDetector {

// The new messages among `fetched`, newest first (equal dates: higher UID first). `previous` is
// the mailbox as cached before this sync, or none on its first sync; `uidValidity` is the one the
// server reported in this sync.
std::vector<MessageSummary> candidates(const std::optional<CachedMailbox>& previous, std::uint32_t uidValidity,
                                       const std::vector<MessageSummary>& fetched);

// The highest UID `previous` holds under `uidValidity` (0 for an empty mailbox); none on a first
// sync or after renumbering, when nothing counts as new.
std::optional<std::uint32_t> highestKnown(const std::optional<CachedMailbox>& previous, std::uint32_t uidValidity);

// The same as candidates() with the mailbox before the sync given by its highest known UID.
std::vector<MessageSummary> candidatesAbove(std::optional<std::uint32_t> highestKnown,
                                            const std::vector<MessageSummary>& fetched);

}  // namespace corvane::NewMailDetector
