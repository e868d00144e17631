/*
 * Makes a redacted copy of a request and hashes requests.
 */
#include "AI/LLMRequest.h"

#include <functional>

#include "AI/SensitiveTextRedactor.h"
#include "Support/HashCombine.h"

namespace corvane {

LLMRequest LLMRequest::redacted() const {
    // The links are hidden in the raw prompt and redact() works on that result. The initializers
    // follow the members' declaration order.
    return {system, SensitiveTextRedactor::redact(SensitiveTextRedactor::hideSignInLinks(prompt)), maxTokens};
}

}  // namespace corvane

// Covers the same fields as operator==, so equal requests hash alike.
std::size_t std::hash<corvane::LLMRequest>::operator()(const corvane::LLMRequest& value) const noexcept {
    std::size_t seed = std::hash<std::string>{}(value.system);
    corvane::hashCombine(seed, std::hash<std::string>{}(value.prompt));
    corvane::hashCombine(seed, std::hash<std::int64_t>{}(value.maxTokens));
    return seed;
}
