#pragma once
// What the Inbox widget shows: a header with the unread total, then the newest unread messages
// (three in the medium size, six in the large one), each opening its message; elsewhere a click
// opens the inbox.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MessageList/InkAppearance.h"
#include "Support/Date.h"
#include "core/WidgetFamily.h"

namespace corvane {

struct SnapshotEntry;
class WidgetWording;

struct InboxContent {
    struct Row {
        std::string id;
        std::string sender;
        std::string date;
        std::optional<std::string> subject;  // no second line without one
        std::uint32_t dotColor = 0;
        bool divider = false;  // a line above every row but the first
        std::string link;
        std::string accessibilityLabel;
    };

    static constexpr std::string_view title = "Inbox";

    bool showsNotice = false;
    std::string unreadText;  // "<n> unread", or "All read"
    std::string emptyText;   // only when there are no rows
    std::vector<Row> rows;
    std::string link;

    static std::size_t rowLimit(WidgetFamily family) { return family == WidgetFamily::large ? 6 : 3; }

    // Dates are worded against the entry's date; "Yesterday" against `drawingTime`.
    static InboxContent make(const SnapshotEntry& entry, WidgetFamily family, InkAppearance appearance,
                             const WidgetWording& wording, Date drawingTime);
};

}  // namespace corvane
