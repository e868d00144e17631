#pragma once
// What the message list draws: the VIP and pinned sections, the main rows, the conversations on
// screen and all of them, and the numbers on the filter chips and tab pills; with the lookups the
// app runs on a computed list. Made by ListProjection::rows.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "MessageList/QuickFilter.h"
#include "MessageRows/ListRow.h"
#include "MessageRows/SenderGroup.h"
#include "Organize/InboxTab.h"
#include "Organize/TabTarget.h"

namespace corvane {

struct ListRows {
    // A tab's conversations, and those of them holding an unread message.
    struct Count {
        std::int64_t rows = 0;
        std::int64_t unread = 0;
        friend bool operator==(const Count&, const Count&) = default;
    };

    std::vector<SharedThread> vips;    // the VIP section
    std::vector<SharedThread> pinned;  // every pinned conversation in scope, folded or not
    bool pinnedOpen = true;
    std::vector<ListRow> rows;  // the main list
    // On screen: the VIP section, the pinned section when open, then the main list's single rows
    // and the conversations of expanded groups.
    std::vector<SharedThread> visible;
    // The VIP section, the whole pinned section, then every conversation of the main list.
    std::vector<SharedThread> all;
    std::map<QuickFilter, std::int64_t> filterCounts;
    std::map<InboxTab, Count> tabCounts;
    std::unordered_map<TabTarget, Count> targetCounts;

    ListRows() = default;
    ListRows(std::vector<SharedThread> vips, std::vector<SharedThread> pinned, bool pinnedOpen,
             std::vector<ListRow> rows, std::vector<SharedThread> visible, std::vector<SharedThread> all,
             std::map<QuickFilter, std::int64_t> filterCounts, std::map<InboxTab, Count> tabCounts,
             std::unordered_map<TabTarget, Count> targetCounts)
        : vips(std::move(vips)), pinned(std::move(pinned)), pinnedOpen(pinnedOpen), rows(std::move(rows)),
          visible(std::move(visible)), all(std::move(all)), filterCounts(std::move(filterCounts)),
          tabCounts(std::move(tabCounts)), targetCounts(std::move(targetCounts)) {}

    // Nothing listed, the pinned section open.
    static const ListRows& empty();

    // The group of the first group row with this id; nullptr when there is none.
    const SenderGroup* group(std::string_view id) const;
    std::size_t visibleCount() const { return visible.size(); }
    // Conversations on screen holding a message without \Seen (in any letter case).
    std::size_t unreadCount() const;
    // The first conversation on screen holding the message with this key, else the first of all
    // (a folded group's); nullptr when none holds it.
    SharedThread threadContaining(std::string_view messageID) const;
};

}  // namespace corvane
