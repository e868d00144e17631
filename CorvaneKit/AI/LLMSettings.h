#pragma once
// The one AI settings record the app keeps (as JSON under the defaults key "aiModelSettings"):
// the chosen provider, the local server's address as typed, a model name per kind and the
// features the user allowed to leave the device. A changed setting is a new record.
#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "AI/AIFeature.h"
#include "AI/LLMProviderKind.h"
#include "Support/Json.h"

namespace corvane {

struct LLMSettings {
    LLMProviderKind kind = LLMProviderKind::apple;
    // Used only by localServer, kept whatever the kind.
    std::string localBaseURL = "http://localhost:11434/v1";
    std::map<LLMProviderKind::Value, std::string> models;
    std::set<AIFeature::Value> consentedFeatures;

    // The defaults key the app stores the record under.
    static constexpr const char* defaultsKey = "aiModelSettings";

    // The stored name trimmed, or the kind's default model when that leaves nothing.
    std::string model(LLMProviderKind forKind) const;
    // model(for:) of the record's own kind.
    std::string model() const;
    // The validated local address, a hosted kind's public base, or nothing (apple, or a local
    // address the endpoint rule refuses).
    std::optional<std::string> baseURL() const;
    // The short name of the provider that answers, such as "Ollama · llama3.1".
    std::string displayName() const;
    // Where text is sent, as the consent text names it.
    std::string processingNote() const;

    friend bool operator==(const LLMSettings& a, const LLMSettings& b) {
        return a.kind == b.kind && a.localBaseURL == b.localBaseURL && a.models == b.models &&
               a.consentedFeatures == b.consentedFeatures;
    }
};

// {"kind": raw value, "localBaseURL": text, "models": [kind, name, kind, name, ...],
//  "consentedFeatures": [raw values]}; all four members required. A later pair of the same kind
// wins; an odd "models" array, an unknown kind or feature makes the record unreadable.
template <>
struct JsonCodec<LLMSettings> {
    static void write(const JsonWriter& out, const LLMSettings& value);
    static JsonResult<LLMSettings> read(const JsonReader& in);
};

}  // namespace corvane

template <>
struct std::hash<corvane::LLMSettings> {
    std::size_t operator()(const corvane::LLMSettings& value) const noexcept;
};
