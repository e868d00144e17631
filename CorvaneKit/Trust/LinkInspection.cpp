/*
 * Builds the tooltip text of an inspected link and hashes an inspection over the same three fields
 * its equality compares.
 */
#include "Trust/LinkInspection.h"

#include "Support/HashCombine.h"

namespace corvane {

std::string LinkInspection::tooltip() const {
    std::string text = "Opens " + destination;
    // U+26A0 with the text-presentation selector U+FE0E.
    if (warning) text += "\n\u26A0\uFE0E " + warning->message();
    return text;
}

}  // namespace corvane

std::size_t std::hash<corvane::LinkInspection>::operator()(const corvane::LinkInspection& inspection) const noexcept {
    std::size_t seed = std::hash<std::string>{}(inspection.host);
    corvane::hashCombine(seed, std::hash<std::string>{}(inspection.destination));
    // A missing warning adds 0, so two inspections without one still hash alike when host and
    // destination match.
    corvane::hashCombine(seed, inspection.warning ? std::hash<corvane::LinkWarning>{}(*inspection.warning) : 0);
    return seed;
}
