#pragma once
// A model behind an HTTP API (a local server or one of the public APIs): streams the answer's
// text as it arrives, and lists the server's models. Holds no state between calls, so one
// provider may serve several streams at once. The API key is only ever put into the request's
// header; nothing here logs it.
#include <asio/awaitable.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AI/LLMHTTPTransport.h"
#include "AI/LLMProvider.h"
#include "AI/LLMSettings.h"

namespace corvane {

class HTTPLLMProvider final : public LLMProvider {
public:
    HTTPLLMProvider(LLMSettings settings, std::optional<std::string> apiKey,
                    std::shared_ptr<LLMHTTPTransport> transport);

    // Redacts the prompt, sends the request streamed and passes on each event's text. A server
    // that answers with one whole JSON body instead gives that answer as one chunk.
    LLMStream<std::string> stream(const asio::any_io_executor& executor, LLMRequest request) const override;

    asio::awaitable<std::expected<std::vector<std::string>, LLMFailure>> listModels() const;

    const LLMSettings& settings() const { return settings_; }

private:
    LLMSettings settings_;
    std::optional<std::string> apiKey_;
    std::shared_ptr<LLMHTTPTransport> transport_;
};

}  // namespace corvane
