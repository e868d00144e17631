#pragma once
// How the model provider reaches a server: a port, so that tests can stand in for the network.
#include <asio/awaitable.hpp>

#include <expected>
#include <string>

#include "AI/LLMError.h"
#include "AI/LLMHTTPRequest.h"
#include "AI/LLMStream.h"

namespace corvane {

class LLMHTTPTransport {
public:
    struct Lines {
        int status = 0;  // 0 when the answer was not HTTP
        // The body's lines without their line feeds (a carriage return before one stays).
        LLMStream<std::string> lines;
    };
    struct Data {
        int status = 0;
        std::string body;
    };

    virtual ~LLMHTTPTransport() = default;

    // Sends the request and gives the status once the head has arrived, with the body still
    // arriving line by line; fails when no head arrives.
    virtual asio::awaitable<std::expected<Lines, LLMFailure>> lines(LLMHTTPRequest request) = 0;
    // Sends the request and gives the status and the whole body.
    virtual asio::awaitable<std::expected<Data, LLMFailure>> data(LLMHTTPRequest request) = 0;
};

}  // namespace corvane
