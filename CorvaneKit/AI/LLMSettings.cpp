/*
 * Answers questions about the stored AI settings and converts the record to and from JSON. The
 * local address is kept as typed, so baseURL() and processingNote() each validate it when asked,
 * while displayName() searches the raw text. Reading is strict: one unknown name fails the whole
 * record. Model names are trimmed on lookup, not when they are written or read.
 */
#include "AI/LLMSettings.h"

#include <functional>

#include "AI/LLMEndpointPolicy.h"
#include "AI/LocalServerPreset.h"
#include "Support/HashCombine.h"
#include "Support/LinuxWording.h"
#include "Support/Text.h"
#include "Support/URLComponents.h"

namespace corvane {

std::string LLMSettings::model(LLMProviderKind forKind) const {
    if (const auto found = models.find(forKind); found != models.end()) {
        // A stored name of only white space counts as unset: for openAI it gives "gpt-5-mini", for
        // localServer an empty string.
        const std::string_view trimmed = text::trimWhitespaceAndNewlines(found->second);
        if (!trimmed.empty()) return std::string(trimmed);
    }
    return std::string(forKind.defaultModel());
}

std::string LLMSettings::model() const { return model(kind); }

std::optional<std::string> LLMSettings::baseURL() const {
    switch (kind) {
        case LLMProviderKind::apple:
            return std::nullopt;
        case LLMProviderKind::localServer:
            // Validation also normalizes: an address typed with a trailing slash comes back
            // without it. Plain http to a host other than this computer gives nothing.
            if (auto url = LLMEndpointPolicy::validate(localBaseURL)) return url->string();
            return std::nullopt;
        case LLMProviderKind::anthropic:
        case LLMProviderKind::openAI:
            if (const auto base = kind.defaultBaseURL()) return std::string(*base);
            return std::nullopt;
    }
    return std::nullopt;
}

std::string LLMSettings::displayName() const {
    switch (kind) {
        case LLMProviderKind::apple:
            return "on-device";
        case LLMProviderKind::anthropic:
            return "Claude";
        case LLMProviderKind::openAI:
            return "OpenAI";
        case LLMProviderKind::localServer:
            break;
    }
    std::string name = "Local model";
    // The port is looked for anywhere in the address as stored, so ":12345" also names port 1234.
    for (const LocalServerPreset preset : LocalServerPreset::allCases) {
        // The first preset in allCases order whose port matches gives the name. Without a match it
        // stays "Local model".
        if (localBaseURL.find(":" + std::to_string(preset.port())) != std::string::npos) {
            name = std::string(preset.title());
            break;
        }
    }
    // Asks for the localServer entry by name, and that kind has no default model, so the separator
    // appears only when the user has named one.
    if (const std::string chosen = model(LLMProviderKind::localServer); !chosen.empty())
        name += " \u00B7 " + chosen;
    return name;
}

// Hosted kinds have fixed names. For a local server the note depends on the host: a generic phrase
// when the address is refused, a phrase for this computer when it is loopback, otherwise the host
// itself.
std::string LLMSettings::processingNote() const {
    switch (kind) {
        case LLMProviderKind::apple:
            return "Apple Intelligence";
        case LLMProviderKind::anthropic:
            return "Anthropic";
        case LLMProviderKind::openAI:
            return "OpenAI";
        case LLMProviderKind::localServer:
            break;
    }
    const auto url = LLMEndpointPolicy::validate(localBaseURL);
    // Uses the same validation as baseURL(), so a host is named only when the address is one that
    // requests may use.
    const std::optional<std::string> host = url ? LLMEndpointPolicy::hostOf(*url) : std::nullopt;
    if (!host || host->empty()) return "your model server";
    if (LLMEndpointPolicy::isLoopback(*host)) return LinuxWording::localized("a model server on this Mac");
    return *host;
}

void JsonCodec<LLMSettings>::write(const JsonWriter& out, const LLMSettings& value) {
    auto object = out.object();
    object.member("kind").string(value.kind.rawValue());
    object.member("localBaseURL").string(value.localBaseURL);
    // The map is flattened into alternating entries: one openAI model "m" is written as ["openAI",
    // "m"]. Map and set iterate in key order, so equal records are written in the same order.
    auto models = object.member("models").array();
    for (const auto& [kind, name] : value.models) {
        models.append().string(LLMProviderKind(kind).rawValue());
        models.append().string(name);
    }
    auto features = object.member("consentedFeatures").array();
    for (const AIFeature::Value feature : value.consentedFeatures)
        features.append().string(AIFeature(feature).rawValue());
}

JsonResult<LLMSettings> JsonCodec<LLMSettings>::read(const JsonReader& in) {
    JsonObjectReader o(in);
    std::string kind;
    LLMSettings value;
    std::vector<std::string> models;
    std::vector<std::string> features;
    o.required("kind", kind)
        .required("localBaseURL", value.localBaseURL)
        .required("models", models)
        .required("consentedFeatures", features);
    // Stops before the checks below, which would otherwise judge values that were not fully read.
    if (!o.ok()) return o.result(std::move(value));

    if (const auto parsed = LLMProviderKind::fromRawValue(kind)) {
        value.kind = *parsed;
    } else {
        // Failing does not return here; the failure stays in the reader, and the final o.result()
        // reports it.
        o.fail("unknown provider kind");
    }
    if (models.size() % 2 != 0) o.fail("models: expected pairs of kind and name");
    // The o.ok() test skips the pairs after any earlier failure, an odd count included. With four
    // entries k takes 0 and 2, and k + 1 < size keeps the name's index in range.
    for (std::size_t k = 0; o.ok() && k + 1 < models.size(); k += 2) {
        const auto modelKind = LLMProviderKind::fromRawValue(models[k]);
        if (!modelKind) {
            o.fail("models: unknown provider kind");
            break;
        }
        value.models.insert_or_assign(*modelKind, models[k + 1]);  // a later pair wins
    }
    for (const std::string& name : features) {
        const auto feature = AIFeature::fromRawValue(name);
        if (!feature) {
            o.fail("consentedFeatures: unknown feature");
            break;
        }
        // A feature listed twice is no error, since the set keeps one entry.
        value.consentedFeatures.insert(*feature);
    }
    return o.result(std::move(value));
}

}  // namespace corvane

// Combines the same four fields that operator== compares. The map and the set iterate sorted by
// key, so the order in which models or features were added does not change the hash.
std::size_t std::hash<corvane::LLMSettings>::operator()(const corvane::LLMSettings& value) const noexcept {
    std::size_t seed = std::hash<int>{}(static_cast<int>(value.kind));
    corvane::hashCombine(seed, std::hash<std::string>{}(value.localBaseURL));
    for (const auto& [kind, name] : value.models) {
        corvane::hashCombine(seed, std::hash<int>{}(static_cast<int>(kind)));
        corvane::hashCombine(seed, std::hash<std::string>{}(name));
    }
    for (const auto feature : value.consentedFeatures)
        corvane::hashCombine(seed, std::hash<int>{}(static_cast<int>(feature)));
    return seed;
}
