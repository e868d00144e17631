#pragma once
// One request to a language model: the instructions, the user's material and the answer's size.
#include <cstddef>
#include <cstdint>
#include <string>

namespace corvane {

struct LLMRequest {
    std::string system;
    std::string prompt;
    std::int64_t maxTokens = 0;

    // The request with sign-in links and then one-time codes hidden in the prompt; the system
    // text is ours and stays as it is.
    LLMRequest redacted() const;

    friend bool operator==(const LLMRequest&, const LLMRequest&) = default;
};

}  // namespace corvane

template <>
struct std::hash<corvane::LLMRequest> {
    std::size_t operator()(const corvane::LLMRequest& value) const noexcept;
};
