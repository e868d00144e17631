#pragma once
// The colour rows are the account colour menu (AccountColorMenu).
// The items of an account row's context menu in the Accounts pane whose presence or wording
// follows the account's state: the password group, the pause item and the colour rows.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "MailStore/core/PasswordState.h"

namespace corvane::AccountContextMenu {

// The first item of the password group ("Enter Password…", or "Sign In Again…" for a Microsoft
// account); none while the account's secret is available, when the group is left out.
std::optional<std::string> passwordItemTitle(const std::optional<PasswordState>& state,
                                             bool signsInWithMicrosoft);

struct PauseItem {
    std::string title;
    std::optional<std::string> help;
    friend bool operator==(const PauseItem&, const PauseItem&) = default;
};
PauseItem pauseItem(bool paused);

// The palette indices of each colour row: eight a row, in palette order.
std::vector<std::vector<int>> colourRows(std::size_t paletteSize);

}  // namespace corvane::AccountContextMenu
