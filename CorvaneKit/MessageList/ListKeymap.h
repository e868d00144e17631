#pragma once
// Typed keys of the message list to their actions.
#include <optional>
#include <string_view>

#include "MessageList/ListAction.h"

namespace corvane::ListKeymap {

// The key characters of the list's actions.
inline constexpr std::string_view keys = "vVpPmM!1";

// Nothing for a key that is not exactly one character or names no action. "!" is junk either
// way, "1" only with Shift (Shift-1 on keyboards that report the unshifted key); "j" and "k"
// extend only with Shift, "J" and "K" always.
std::optional<ListAction> action(std::string_view key, bool shifted);

}  // namespace corvane::ListKeymap
