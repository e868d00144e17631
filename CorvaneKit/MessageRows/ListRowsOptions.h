#pragma once
// The message list's view options, the input of the rows stage besides the base stage's result.
// The app compares two options values to skip recomputing the rows.
#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "MessageList/PinBook.h"
#include "MessageList/QuickFilter.h"
#include "MessageList/VIPList.h"
#include "Organize/InboxTab.h"
#include "Support/Uuid.h"

namespace corvane {

struct ListRowsOptions {
    bool showsTabs = false;  // only the selected tab's conversations are listed
    InboxTab tab = InboxTab::primary;
    std::optional<Uuid> customTab;  // takes precedence over `tab`
    QuickFilter quickFilter = QuickFilter::all;
    VIPList vips;
    // Message keys (MessageSummary::id) the list keeps showing whatever tab, filter, fold or
    // grouping say: the selected message among others.
    std::set<std::string> keeping;
    bool pinsApply = false;  // pinned conversations get a section of their own
    PinBook pins;
    bool pinnedFolded = false;
    bool groupBySender = false;
    std::set<std::string> expandedGroups;  // SenderGroup ids
    bool vipsFirst = false;  // conversations with a VIP sender get a section of their own

    friend bool operator==(const ListRowsOptions&, const ListRowsOptions&) = default;
};

}  // namespace corvane

// Every field in order; the tab and the filter by their names, the custom tab as absent or
// present followed by its value.
template <>
struct std::hash<corvane::ListRowsOptions> {
    std::size_t operator()(const corvane::ListRowsOptions& value) const noexcept;
};
