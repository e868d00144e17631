/*
 * Converts a hit's kind to and from text, and hashes a hit by the same two fields its equality
 * compares, so equal hits hash alike.
 */
#include "Trust/TrackerHit.h"

#include "Support/HashCombine.h"

namespace corvane {

std::string_view TrackerHit::rawValue(Kind kind) { return kind == Kind::pixel ? "pixel" : "knownTracker"; }

std::optional<TrackerHit::Kind> TrackerHit::kindFromRawValue(std::string_view text) {
    // Matching is exact: "Pixel" gives nothing.
    if (text == "pixel") return Kind::pixel;
    if (text == "knownTracker") return Kind::knownTracker;
    return std::nullopt;
}

}  // namespace corvane

std::size_t std::hash<corvane::TrackerHit>::operator()(const corvane::TrackerHit& value) const noexcept {
    return corvane::hashCombined(static_cast<std::size_t>(value.kind), std::hash<std::string>{}(value.host));
}
