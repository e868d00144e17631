#pragma once
// What every widget shows in place of its content while the snapshot lists no accounts (which is
// also what a missing or unreadable snapshot file gives).
#include <string_view>

#include "Surfaces/WidgetSnapshot.h"

namespace corvane::NoAccountsNotice {

inline constexpr std::string_view text = "Add an account in Corvane.";

inline bool shows(const WidgetSnapshot& snapshot) { return snapshot.accounts.empty(); }

}  // namespace corvane::NoAccountsNotice
