#pragma once
// One tracking image the privacy shield removed from a message's HTML.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

struct TrackerHit {
    enum class Kind {
        pixel,         // an invisible or tiny image
        knownTracker,  // an image from a tracking service or at a tracking path
    };

    Kind kind = Kind::pixel;
    // Registrable domain of the image's host; "unknown" for a pixel without host; may be empty
    // for a known tracker without host.
    std::string host;

    // The case name, "pixel" or "knownTracker".
    static std::string_view rawValue(Kind kind);
    static std::optional<Kind> kindFromRawValue(std::string_view text);

    friend bool operator==(const TrackerHit&, const TrackerHit&) = default;
};

}  // namespace corvane

template <>
struct std::hash<corvane::TrackerHit> {
    std::size_t operator()(const corvane::TrackerHit& value) const noexcept;
};
