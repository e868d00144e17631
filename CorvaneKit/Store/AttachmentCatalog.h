#pragma once
// The attachments of the stored mail as one flat list, newest message first, built only from the
// attachment names every message summary carries; with a kind-and-text filter and counts per
// kind for the browser's chips. Pure functions.
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "Accounts/MessageSummary.h"
#include "Store/AttachmentItem.h"
#include "Store/AttachmentKind.h"

namespace corvane::AttachmentCatalog {

// One item per stored name, messages newest first (by date, then by higher UID), names in stored
// order. Messages flagged \Deleted are skipped, and a message given twice (same key) counts
// once. The walk stops as soon as `limit` items are listed, even within a message; the browser
// passes 2000.
std::vector<AttachmentItem> build(std::span<const MessageSummary> summaries, std::int64_t limit);

// The items of `kind` (any kind when absent) in which the query, trimmed of spaces and tabs,
// occurs ignoring case and diacritics: in the name, the sender's name, the subject or a From
// address. A blank query matches every item. Input order kept.
std::vector<AttachmentItem> filter(std::span<const AttachmentItem> items, std::optional<AttachmentKind> kind,
                                   std::string_view query);

// The number of items of each kind; kinds without items have no entry.
std::map<AttachmentKind, std::int64_t> counts(std::span<const AttachmentItem> items);

}  // namespace corvane::AttachmentCatalog
