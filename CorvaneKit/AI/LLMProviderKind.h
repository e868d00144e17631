#pragma once
// Where the AI features' text is answered: the on-device model (not on Linux: the app reports it
// unavailable), a model server speaking the chat-completions API (usually on this computer), or
// one of the two public APIs. The raw value names the kind in the stored settings and in the
// keyring account of its API key.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

class LLMProviderKind {
public:
    enum Value : std::uint8_t { apple, localServer, anthropic, openAI };

    constexpr LLMProviderKind(Value value) : value_(value) {}  // NOLINT: implicit like an enum case
    constexpr operator Value() const { return value_; }        // NOLINT: switch and compare as the case

    static constexpr std::array<Value, 4> allCases{apple, localServer, anthropic, openAI};

    // The case name: "apple", "localServer", "anthropic", "openAI".
    std::string_view rawValue() const;
    // Exactly the four raw values, letter case included.
    static std::optional<LLMProviderKind> fromRawValue(std::string_view text);

    // The keyring account of the kind's API key: "ai-api-key." and the raw value. The key itself
    // only ever goes into a request header; nothing logs it.
    std::string apiKeyAccount() const;

    std::string_view title() const;
    bool needsAPIKey() const;
    bool isExternal() const;
    // Empty for apple and localServer: a local server has no model until the user names one.
    std::string_view defaultModel() const;
    // The public API base of the two hosted kinds (https, path "/v1"); nothing for the others.
    std::optional<std::string_view> defaultBaseURL() const;

private:
    Value value_;
};

}  // namespace corvane
