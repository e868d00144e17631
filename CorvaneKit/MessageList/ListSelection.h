#pragma once
// Growing and shrinking a multiple selection one row at a time, and the row to focus once
// selected rows have gone. Rows are identified by their ids.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace corvane::ListSelection {

struct Extended {
    std::set<std::string> selected;
    std::optional<std::string> focus;
    friend bool operator==(const Extended&, const Extended&) = default;
};

// One step (+1 down, -1 up) from the focus: adds the row moved onto, or, moving back over a
// selected row, drops the row left. Without a visible focus it selects the first row (the last
// going up) alone; without rows it changes nothing.
Extended extend(const std::set<std::string>& selected, const std::optional<std::string>& focus,
                const std::vector<std::string>& rows, std::int64_t step);

// The first row after the last removed one that stays, else the nearest staying row before it;
// nothing when no removed row is visible or everything goes.
std::optional<std::string> focusAfterRemoving(const std::set<std::string>& removed,
                                              const std::vector<std::string>& rows);

}  // namespace corvane::ListSelection
