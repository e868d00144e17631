/*
 * Holds the case list in static storage, so the span handed out stays valid for the whole run.
 */
#include "MessageList/InkAppearance.h"

#include <array>

namespace corvane {

namespace {
constexpr std::array<InkAppearance, 4> kInkAppearanceCases{InkAppearance::light, InkAppearance::dark, InkAppearance::lightContrast,
                                              InkAppearance::darkContrast};
}  // namespace

std::span<const InkAppearance> InkAppearance::allCases() { return kInkAppearanceCases; }

}  // namespace corvane
