/*
 * Builds the menu's rows and the words around its button from a map of counts and the current
 * filter, keeping no state. The rows are named by itemTitle, while the tooltip and the spoken
 * value use the filter's own title, so changing a name in one place leaves the other as it was.
 */
#include "List/core/FilterMenu.h"

namespace corvane {

namespace {

std::string_view itemTitle(QuickFilter filter) {
    switch (filter) {
    case QuickFilter::all: return "All";
    case QuickFilter::unread: return "Unread";
    case QuickFilter::flagged: return "Starred";
    case QuickFilter::attachments: return "Attachments";
    case QuickFilter::vips: return "VIPs";
    }
    return {};
}

std::string_view itemSymbol(QuickFilter filter) {
    switch (filter) {
    case QuickFilter::all: return "tray.full";
    case QuickFilter::unread: return "envelope.badge";
    case QuickFilter::flagged: return "flag";
    case QuickFilter::attachments: return "paperclip";
    case QuickFilter::vips: return "star";
    }
    return {};
}

}  // namespace

std::vector<FilterMenu::Item> FilterMenu::items(const std::map<QuickFilter, std::int64_t>& counts, QuickFilter current) {
    std::vector<Item> items;
    for (const auto filter : QuickFilter::allCases()) {
        std::string title(itemTitle(filter));
        // With 3 unread the row reads "Unread (3)"; without an entry in the map it reads "Unread
        // (0)", so the row stays in the menu.
        if (filter != QuickFilter::all) {
            const auto found = counts.find(filter);
            title += " (" + std::to_string(found == counts.end() ? 0 : found->second) + ")";
        }
        // The symbol is a view of a string literal, so the item may outlive this call.
        items.push_back({filter, std::move(title), itemSymbol(filter), filter == current});
    }
    return items;
}

std::string_view FilterMenu::labelSymbol(QuickFilter current) {
    return current == QuickFilter::all ? "line.3.horizontal.decrease.circle" : "line.3.horizontal.decrease.circle.fill";
}

std::string FilterMenu::tooltip(QuickFilter current) {
    return current == QuickFilter::all ? "Filter" : "Filter: " + std::string(current.title());
}

std::string_view FilterMenu::accessibleValue(QuickFilter current) { return current.title(); }

}  // namespace corvane
