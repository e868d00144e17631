#pragma once
// The HTTP client over libcurl, for the sign-in's token requests: HTTPS only, no redirects
// followed, no cookies, one overall time-out, and an answer body of bounded size. Transfers run
// on the awaiting coroutine's executor through curl's multi-socket interface: no thread is
// blocked while a request is out.
#include <chrono>
#include <cstddef>
#include <string>
#include <system_error>

#include "Platform/HTTPClient.h"

namespace corvane {

class CurlHTTPClient final : public HTTPClient {
public:
    struct Options {
        std::chrono::milliseconds timeout{60'000};
        // Token answers are a few kilobytes; anything much larger is not one.
        std::size_t maxResponseBytes = 1024 * 1024;
        // A CA bundle to trust instead of the system's store; only tests against a local server
        // with a throwaway CA set it.
        std::string caFile;
    };

    CurlHTTPClient();
    explicit CurlHTTPClient(Options options);

    // Transport failures: a time-out is std::errc::timed_out, a refused or reset connection
    // std::errc::connection_refused or connection_reset; every other failure is a code of
    // curlCategory() (the CURLcode), an over-long answer CURLE_FILESIZE_EXCEEDED among them.
    asio::awaitable<std::expected<HTTPResponse, std::error_code>> send(HTTPRequest request) override;

    static const std::error_category& curlCategory();

private:
    Options options_;
};

}  // namespace corvane
