/*
 * Maps each provider kind to its fixed strings and traits. The raw value is the shared spelling:
 * fromRawValue searches for it and apiKeyAccount builds on it.
 */
#include "AI/LLMProviderKind.h"

namespace corvane {

// These strings are stored, so changing one makes saved settings unreadable and points the kind at
// another keyring account.
std::string_view LLMProviderKind::rawValue() const {
    switch (value_) {
        case apple:
            return "apple";
        case localServer:
            return "localServer";
        case anthropic:
            return "anthropic";
        case openAI:
            return "openAI";
    }
    // Reached only with a value outside the four cases. As the switch has no default label,
    // compilers can warn when a new case is left out.
    return "apple";
}

std::optional<LLMProviderKind> LLMProviderKind::fromRawValue(std::string_view text) {
    // Comparing with rawValue() itself keeps both directions in step, but a kind missing from
    // allCases would never be found.
    for (const Value kind : allCases)
        if (LLMProviderKind(kind).rawValue() == text) return kind;
    return std::nullopt;
}

std::string LLMProviderKind::apiKeyAccount() const { return "ai-api-key." + std::string(rawValue()); }

std::string_view LLMProviderKind::title() const {
    switch (value_) {
        case apple:
            return "Apple On-Device";
        case localServer:
            return "Local Server";
        case anthropic:
            return "Anthropic API Key";
        case openAI:
            return "OpenAI API Key";
    }
    return "";
}

bool LLMProviderKind::needsAPIKey() const { return value_ == anthropic || value_ == openAI; }

// A local server counts as external too, even when it runs on this computer.
bool LLMProviderKind::isExternal() const { return value_ != apple; }

std::string_view LLMProviderKind::defaultModel() const {
    switch (value_) {
        case anthropic:
            return "claude-haiku-4-5";
        case openAI:
            return "gpt-5-mini";
        case apple:
        case localServer:
            return "";
    }
    return "";
}

std::optional<std::string_view> LLMProviderKind::defaultBaseURL() const {
    switch (value_) {
        case anthropic:
            return "https://api.anthropic.com/v1";
        case openAI:
            return "https://api.openai.com/v1";
        case apple:
        case localServer:
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace corvane
