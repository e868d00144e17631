/*
 * Turns the layout class into its word and back; matching is exact, so "Simple" or "designed "
 * gives nothing.
 */
#include "Reader/HTMLDesign.h"

namespace corvane {

std::string_view HTMLDesign::rawValue() const { return value_ == designed ? "designed" : "simple"; }

std::optional<HTMLDesign> HTMLDesign::fromRawValue(std::string_view text) {
    if (text == "simple") return HTMLDesign(simple);
    if (text == "designed") return HTMLDesign(designed);
    return std::nullopt;
}

}  // namespace corvane
