#pragma once
// A language model that answers an LLMRequest as a stream of text chunks.
#include <asio/any_io_executor.hpp>
#include <asio/awaitable.hpp>

#include <expected>
#include <string>

#include "AI/LLMError.h"
#include "AI/LLMRequest.h"
#include "AI/LLMStream.h"

namespace corvane {

class LLMProvider {
public:
    virtual ~LLMProvider() = default;

    // Starts answering at once on `executor`; the chunks and the one failure arrive through the
    // stream, and dropping it (or cancelling its reader) stops the work behind it.
    virtual LLMStream<std::string> stream(const asio::any_io_executor& executor,
                                          LLMRequest request) const = 0;

    // The whole answer, trimmed; emptyResponse when it holds nothing but white space. A
    // cancelled caller gets what had arrived by then.
    asio::awaitable<std::expected<std::string, LLMFailure>> collectText(LLMRequest request) const;
};

}  // namespace corvane
