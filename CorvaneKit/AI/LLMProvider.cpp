/*
 * Gathers the chunks of a provider's stream into one trimmed answer.
 */
#include "AI/LLMProvider.h"

#include <asio/this_coro.hpp>

#include "Support/Text.h"

namespace corvane {

asio::awaitable<std::expected<std::string, LLMFailure>> LLMProvider::collectText(LLMRequest request) const {
    const auto executor = co_await asio::this_coro::executor;
    LLMStream<std::string> chunks = stream(executor, std::move(request));
    std::string text;
    while (true) {
        auto chunk = co_await chunks.next();
        if (!chunk) break;
        // A failure discards the chunks gathered so far, whereas a plain end keeps them.
        if (!*chunk) co_return std::unexpected(std::move(chunk->error()));
        text += **chunk;
    }
    const std::string_view trimmed = text::trimWhitespaceAndNewlines(text);
    if (trimmed.empty()) co_return std::unexpected(LLMError::emptyResponse());
    // The trimmed view points into the local text, so the result must be a copy.
    co_return std::string(trimmed);
}

}  // namespace corvane
