/*
 * Picks the route for one request by a chain of early returns: each unmet condition keeps it on
 * the device, and only the last line lets it out.
 */
#include "AI/AIRouting.h"

namespace corvane::AIRouting {

AIRoute route(AIFeature feature, const LLMSettings& settings, bool hasAPIKey) {
    if (settings.kind == LLMProviderKind::apple || !settings.consentedFeatures.contains(feature))
        return AIRoute::onDevice();
    if (!settings.baseURL()) return AIRoute::onDevice();
    // A missing key matters only for kinds that need one.
    if (settings.kind.needsAPIKey() && !hasAPIKey) return AIRoute::onDevice();
    if (settings.model().empty()) return AIRoute::onDevice();
    return AIRoute::external(settings);
}

}  // namespace corvane::AIRouting
