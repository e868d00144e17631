#pragma once
// The two model API dialects on the wire: the messages dialect (anthropic) and the
// chat-completions dialect (openAI and local servers). Builds the requests and reads whole
// answers, streamed events, error bodies and model lists. Pure functions: sending is the
// transport's job.
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "AI/LLMError.h"
#include "AI/LLMHTTPRequest.h"
#include "AI/LLMProviderKind.h"
#include "AI/LLMRequest.h"

namespace corvane {

struct LLMSettings;

namespace LLMWire {

inline constexpr std::string_view anthropicVersion = "2023-06-01";

// A completion request (POST .../messages or .../chat/completions) with the request's texts as
// given: the caller redacts first. Fails with invalidEndpoint (no usable base address), then
// notConfigured (no model).
std::expected<LLMHTTPRequest, LLMError> request(const LLMSettings& settings,
                                                const std::optional<std::string>& apiKey,
                                                const LLMRequest& request, bool stream);
// GET .../models; needs no model.
std::expected<LLMHTTPRequest, LLMError> modelsRequest(const LLMSettings& settings,
                                                      const std::optional<std::string>& apiKey);

// The text of a whole (non-streamed) answer; may be empty.
std::expected<std::string, LLMError> completionText(LLMProviderKind kind, std::string_view data);
// The text of one streamed event's data, nothing for events without text (and for data that is
// not JSON); an error object in the event fails with http status 0.
std::expected<std::optional<std::string>, LLMError> streamDelta(LLMProviderKind kind, std::string_view data);
// The error an unsuccessful status means; nothing for 200 to 299.
std::optional<LLMError> error(int status, std::string_view body);
// The chat model names of a model list, without embedding, speech, image and similar models,
// deduplicated and sorted.
std::expected<std::vector<std::string>, LLMError> modelIDs(std::string_view body);

}  // namespace LLMWire
}  // namespace corvane
