/*
 * Fixes the wording and symbols of the quick filter menu: its items with their counts and check
 * mark, and the icon, tooltip and spoken value of the menu button. The functions are called
 * directly with a filter and a map of counts, so no store or window is needed.
 */
#include "List/core/FilterMenu.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

// Flattens an item to one line so that a single comparison covers order, mark, title and symbol:
// the checked Unread item becomes "* Unread (1234) [envelope.badge]".
std::vector<std::string> shown(const std::vector<FilterMenu::Item>& items) {
    std::vector<std::string> out;
    for (const auto& item : items) out.push_back((item.checked ? "* " : "") + item.title + " [" + std::string(item.symbol) + "]");
    return out;
}

TEST(FilterMenu, ItemsCarryUncappedCountsAndCheckTheCurrentFilter) {
    // Attachments is missing from the counts: it reads 0.
    const std::map<QuickFilter, std::int64_t> counts{{QuickFilter::all, 5000}, {QuickFilter::unread, 1234},
                                                     {QuickFilter::flagged, 3}, {QuickFilter::vips, 0}};
    // All is given 5000 but shows no number, while a count of zero is still written as (0).
    EXPECT_EQ(shown(FilterMenu::items(counts, QuickFilter::unread)),
              (std::vector<std::string>{"All [tray.full]", "* Unread (1234) [envelope.badge]", "Starred (3) [flag]",
                                        "Attachments (0) [paperclip]", "VIPs (0) [star]"}));
}

TEST(FilterMenu, TheIconTooltipAndValueFollowTheFilter) {
    struct Case {
        QuickFilter filter;
        std::string_view symbol;
        std::string tooltip;
        std::string_view value;
    };
    // Only the All filter has the outlined icon and the bare "Filter" tooltip; the other four fill
    // the icon and add their name.
    const Case cases[] = {
        {QuickFilter::all, "line.3.horizontal.decrease.circle", "Filter", "All"},
        {QuickFilter::unread, "line.3.horizontal.decrease.circle.fill", "Filter: Unread", "Unread"},
        // The item says "Starred"; the tooltip and value say "Flagged".
        {QuickFilter::flagged, "line.3.horizontal.decrease.circle.fill", "Filter: Flagged", "Flagged"},
        {QuickFilter::attachments, "line.3.horizontal.decrease.circle.fill", "Filter: Attachments", "Attachments"},
        {QuickFilter::vips, "line.3.horizontal.decrease.circle.fill", "Filter: VIPs", "VIPs"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FilterMenu::labelSymbol(c.filter), c.symbol) << c.filter.rawValue();
        EXPECT_EQ(FilterMenu::tooltip(c.filter), c.tooltip);
        EXPECT_EQ(FilterMenu::accessibleValue(c.filter), c.value);
    }
}

}  // namespace
}  // namespace corvane
