/*
 * Chooses the wording of state-dependent menu items and groups palette indices into rows, working
 * from its arguments alone and keeping nothing between calls.
 */
#include "Settings/core/AccountContextMenu.h"

#include <algorithm>

namespace corvane::AccountContextMenu {

std::optional<std::string> passwordItemTitle(const std::optional<PasswordState>& state,
                                             bool signsInWithMicrosoft) {
    // An account with no known state still gets the item.
    if (state && state->isAvailable()) return std::nullopt;
    return signsInWithMicrosoft ? "Sign In Again\u2026" : "Enter Password\u2026";
}

PauseItem pauseItem(bool paused) {
    if (paused) return {"Resume Syncing", std::nullopt};
    return {"Pause Syncing",
            "No connections or new mail for this account until you resume it. Sending still works."};
}

std::vector<std::vector<int>> colourRows(std::size_t paletteSize) {
    std::vector<std::vector<int>> rows;
    for (std::size_t start = 0; start < paletteSize; start += 8) {
        std::vector<int> row;
        // The bound cuts the last row short: 10 colours give 0 to 7, then 8 and 9.
        for (std::size_t index = start; index < std::min(start + 8, paletteSize); ++index)
            row.push_back(static_cast<int>(index));
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace corvane::AccountContextMenu
