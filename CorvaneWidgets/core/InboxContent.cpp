/*
 * Turns a snapshot entry into the finished texts, colours and links of the inbox widget. Without
 * accounts only the notice flag and link are set; without messages the header and an empty text
 * are. Otherwise rows follow in snapshot order, cut to the size's limit.
 */
#include "core/InboxContent.h"

#include <algorithm>

#include "Support/URLComponents.h"
#include "Surfaces/CorvaneLink.h"
#include "core/NoAccountsNotice.h"
#include "core/SnapshotEntry.h"
#include "core/WidgetColors.h"
#include "core/WidgetWording.h"

namespace corvane {

InboxContent InboxContent::make(const SnapshotEntry& entry, WidgetFamily family, InkAppearance appearance,
                                const WidgetWording& wording, Date drawingTime) {
    const WidgetSnapshot& snapshot = entry.snapshot;
    InboxContent content;
    // Set before the early returns, so the notice and the empty state also lead to the inbox.
    content.link = CorvaneLink::inbox().url().string();
    content.showsNotice = NoAccountsNotice::shows(snapshot);
    if (content.showsNotice) return content;
    content.unreadText = snapshot.totalUnread != 0 ? wording.unread(snapshot.totalUnread) : std::string("All read");
    if (snapshot.items.empty()) {
        content.emptyText = "Nothing new. Enjoy the quiet.";
        return content;
    }
    // Five messages in the medium size give three rows, two give two.
    const std::size_t shown = std::min(snapshot.items.size(), rowLimit(family));
    for (std::size_t n = 0; n < shown; ++n) {
        const auto& item = snapshot.items[n];
        Row row;
        row.id = item.id();
        row.sender = item.sender;
        row.date = wording.dateText(item.date, entry.date, drawingTime);
        row.subject = item.subject;
        row.dotColor = WidgetColors::accountColor(item.colorIndex, appearance);
        row.divider = n > 0;
        row.link = item.link().string();
        row.accessibilityLabel = row.sender + ", " + row.date;
        // A row without a subject is spoken as sender and date alone, with no trailing comma.
        if (row.subject) row.accessibilityLabel += ", " + *row.subject;
        content.rows.push_back(std::move(row));
    }
    return content;
}

}  // namespace corvane
