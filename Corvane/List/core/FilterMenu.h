#pragma once
// The funnel menu of the list header: one choice per quick filter with its count, the icon that
// fills while a filter is on, its tooltip and what a screen reader hears.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "MessageList/QuickFilter.h"

namespace corvane {

class FilterMenu {
public:
    struct Item {
        QuickFilter filter;
        std::string title;  // "Unread (3)": the count uncapped; "All" bare
        std::string_view symbol;
        bool checked = false;
        friend bool operator==(const Item&, const Item&) = default;
    };
    // In chip order; a filter missing from `counts` counts 0.
    static std::vector<Item> items(const std::map<QuickFilter, std::int64_t>& counts, QuickFilter current);
    static std::string_view labelSymbol(QuickFilter current);
    // "Filter" under All, else "Filter: Unread" (the starred filter reads "Flagged" here).
    static std::string tooltip(QuickFilter current);
    // The current filter's name, "All" under All.
    static std::string_view accessibleValue(QuickFilter current);
};

}  // namespace corvane
