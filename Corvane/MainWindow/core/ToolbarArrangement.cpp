/*
 * Keeps the ordered toolbar commands a person shows. shown_ holds only known identifiers, each
 * once: restored drops the rest, add refuses them, and move and remove work on what is already
 * there. available derives the hidden items from allItems at each call, so no second list has to
 * be kept in step.
 */
#include "MainWindow/core/ToolbarArrangement.h"

#include <algorithm>

namespace corvane {

namespace {

bool knownToolbarItem(std::string_view id) {
    const auto& all = ToolbarArrangement::allItems();
    return std::find(all.begin(), all.end(), id) != all.end();
}

// The sign is tested before the cast, as a negative number would become a huge one and land at the
// end. With size 4, -1 gives 0 and 9 gives 4.
std::size_t clampedPosition(int position, std::size_t size) {
    return position < 0 ? 0 : std::min<std::size_t>(std::size_t(position), size);
}

}  // namespace

const std::vector<std::string>& ToolbarArrangement::allItems() {
    static const std::vector<std::string> items{"archive", "delete", "move",  "label", "snooze",
                                                "read",    "reply",  "replyAll", "forward", "junk",
                                                "star",    "pin",    "replyLater", "refresh", "commands"};
    return items;
}

const std::vector<std::string>& ToolbarArrangement::defaultItems() {
    // Takes the first nine, "archive" to "forward", so reordering allItems changes the default.
    static const std::vector<std::string> items(allItems().begin(), allItems().begin() + 9);
    return items;
}

ToolbarArrangement ToolbarArrangement::restored(const std::optional<std::vector<std::string>>& saved) {
    ToolbarArrangement arrangement;
    if (!saved) return arrangement;
    // Drops the constructor's defaults; a saved empty list therefore stays empty.
    arrangement.shown_.clear();
    for (const auto& id : *saved)
        if (knownToolbarItem(id) &&
            std::find(arrangement.shown_.begin(), arrangement.shown_.end(), id) == arrangement.shown_.end())
            arrangement.shown_.push_back(id);
    return arrangement;
}

std::vector<std::string> ToolbarArrangement::available() const {
    std::vector<std::string> hidden;
    for (const auto& id : allItems())
        if (std::find(shown_.begin(), shown_.end(), id) == shown_.end()) hidden.push_back(id);
    return hidden;
}

bool ToolbarArrangement::add(std::string_view id, int position) {
    if (!knownToolbarItem(id) || std::find(shown_.begin(), shown_.end(), id) != shown_.end()) return false;
    shown_.insert(shown_.begin() + std::ptrdiff_t(clampedPosition(position, shown_.size())), std::string(id));
    return true;
}

bool ToolbarArrangement::remove(std::string_view id) {
    const auto found = std::find(shown_.begin(), shown_.end(), id);
    if (found == shown_.end()) return false;
    shown_.erase(found);
    return true;
}

bool ToolbarArrangement::move(std::string_view id, int position) {
    const auto found = std::find(shown_.begin(), shown_.end(), id);
    if (found == shown_.end()) return false;
    const auto from = std::size_t(found - shown_.begin());
    auto item = std::move(*found);
    shown_.erase(found);
    // Clamped after the removal, so `position` counts without the item: in a, b, c, moving a to 2
    // gives b, c, a.
    const auto to = clampedPosition(position, shown_.size());
    shown_.insert(shown_.begin() + std::ptrdiff_t(to), std::move(item));
    return from != to;
}

}  // namespace corvane
