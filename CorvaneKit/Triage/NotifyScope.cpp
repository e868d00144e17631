/*
 * Maps the four scopes to their stored texts and display titles, and a stored text back to its
 * scope.
 */
#include "Triage/NotifyScope.h"

#include <array>

namespace corvane {

namespace {
// Serves both fromRawValue() and allCases(), so a case left out here could be neither loaded nor
// listed.
constexpr std::array<NotifyScope, 4> kNotifyScopeCases{NotifyScope::all, NotifyScope::primary, NotifyScope::vips,
                                            NotifyScope::none};
}  // namespace

std::string_view NotifyScope::rawValue() const {
    switch (value_) {
        case all: return "all";
        case primary: return "primary";
        case vips: return "vips";
        case none: return "none";
    }
    return "primary";
}

// Compares with rawValue() of each case, so the stored texts are spelled in one place; "VIPs"
// isn't "vips" and gives nullopt.
std::optional<NotifyScope> NotifyScope::fromRawValue(std::string_view text) {
    for (const NotifyScope scope : kNotifyScopeCases)
        if (scope.rawValue() == text) return scope;
    return std::nullopt;
}

std::span<const NotifyScope> NotifyScope::allCases() { return kNotifyScopeCases; }

std::string_view NotifyScope::title() const {
    switch (value_) {
        case all: return "All New Mail";
        case primary: return "Primary Only";
        case vips: return "VIPs Only";
        case none: return "None";
    }
    return "Primary Only";
}

}  // namespace corvane
