/*
 * Ties the modes to their stored text and picker labels; reading text back compares it with each
 * mode's rawValue(), so both directions share one set of strings.
 */
#include "Reader/DarkMailMode.h"

#include <array>

namespace corvane {
namespace {

constexpr std::array<DarkMailMode, 3> kAll{DarkMailMode::adapt, DarkMailMode::alwaysLight, DarkMailMode::alwaysDark};

}  // namespace

std::string_view DarkMailMode::rawValue() const {
    switch (value_) {
        case alwaysLight: return "alwaysLight";
        case alwaysDark: return "alwaysDark";
        // adapt leaves the switch and takes the final return, which also answers for a value
        // outside the three cases.
        case adapt: break;
    }
    return "adapt";
}

std::optional<DarkMailMode> DarkMailMode::fromRawValue(std::string_view text) {
    for (const DarkMailMode mode : kAll)
        if (mode.rawValue() == text) return mode;
    return std::nullopt;
}

std::span<const DarkMailMode> DarkMailMode::allCases() { return kAll; }

std::string_view DarkMailMode::title() const {
    switch (value_) {
        case alwaysLight: return "Always Light";
        case alwaysDark: return "Always Dark";
        case adapt: break;
    }
    return "Adapt Simple Mail";
}

}  // namespace corvane
