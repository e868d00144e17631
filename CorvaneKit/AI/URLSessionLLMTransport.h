#pragma once
// The model providers' transport over libcurl: nothing learnt is kept (no cookies, cache or
// credentials), plain http allowed because the address rule admits it only towards this
// computer, a wait-for-data limit and a limit on the whole transfer. A streamed line is bounded
// like a whole answer: a longer one ends the stream with CURLE_FILESIZE_EXCEEDED. Releasing the
// transport cancels the streams it still carries.
#include <memory>

#include "AI/LLMHTTPTransport.h"
#include "Platform/CurlHTTPClient.h"

namespace corvane {

class URLSessionLLMTransport final : public LLMHTTPTransport {
public:
    // `timeout`: the longest wait for more data, in seconds; a whole transfer may take the larger
    // of 180 seconds and that.
    explicit URLSessionLLMTransport(double timeout);
    ~URLSessionLLMTransport() override;
    URLSessionLLMTransport(const URLSessionLLMTransport&) = delete;
    URLSessionLLMTransport& operator=(const URLSessionLLMTransport&) = delete;

    asio::awaitable<std::expected<Lines, LLMFailure>> lines(LLMHTTPRequest request) override;
    asio::awaitable<std::expected<Data, LLMFailure>> data(LLMHTTPRequest request) override;

    // The client settings for a transport with this timeout.
    static CurlHTTPClient::Options clientOptions(double timeout);
    // A transport failure in the providers' terms: a server that cannot be reached (refused,
    // unknown host, lost connection, time-out) is LLMError::unreachable with the request's host;
    // a cancelled transfer is asio::error::operation_aborted; anything else is passed on.
    static LLMFailure transportError(const std::error_code& error, const LLMHTTPRequest& request);

    struct Session;

private:
    std::shared_ptr<Session> session_;
};

}  // namespace corvane
