#pragma once
// The status glyph an account's avatar or tile may carry at its corner.
#include <optional>
#include <string_view>

#include "Kit/core/StationeryPalette.h"

namespace corvane {

enum class AccountStatusMark { none, needsAttention, quiet };

// The symbol drawn for `mark`; empty for none.
constexpr std::string_view symbolName(AccountStatusMark mark) {
    switch (mark) {
        case AccountStatusMark::needsAttention: return "exclamationmark.triangle.fill";
        case AccountStatusMark::quiet: return "moon.fill";
        case AccountStatusMark::none: break;
    }
    return {};
}

// The words read for `mark`; empty for none.
constexpr std::string_view spokenName(AccountStatusMark mark) {
    switch (mark) {
        case AccountStatusMark::needsAttention: return "needs attention";
        case AccountStatusMark::quiet: return "quiet";
        case AccountStatusMark::none: break;
    }
    return {};
}

// The glyph's colour: the fixed alert colour, or the themed faint ink.
struct AccountStatusTint {
    std::optional<FixedColor> fixed;
    std::optional<StationeryColor> themed;
};
constexpr AccountStatusTint tint(AccountStatusMark mark) {
    if (mark == AccountStatusMark::needsAttention) return {FixedColor::alert, std::nullopt};
    return {std::nullopt, StationeryColor::inkFaint};
}

}  // namespace corvane
