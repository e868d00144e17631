#pragma once
// Whether one AI request leaves the device. Anything short of a complete external setup that the
// user consented to for this feature stays on the device.
#include "AI/AIFeature.h"
#include "AI/AIRoute.h"

namespace corvane::AIRouting {

// `hasAPIKey`: whether a non-empty key is stored for the settings' kind.
AIRoute route(AIFeature feature, const LLMSettings& settings, bool hasAPIKey);

}  // namespace corvane::AIRouting
