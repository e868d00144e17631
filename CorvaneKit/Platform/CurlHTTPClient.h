#pragma once
// The HTTP client over libcurl, for the sign-in's token requests and the AI providers: HTTPS
// only unless asked otherwise, no redirects followed unless asked (and then to https only), no
// cookies, no cache, one overall time-out, and an answer body of bounded size (or handed over as
// it arrives). Transfers run on the
// awaiting coroutine's executor through curl's multi-socket interface: no thread is blocked while
// a request is out. libcurl itself is loaded by the first request (CurlLibrary); when it can't be,
// every request fails with CURLE_FAILED_INIT, whose message says why.
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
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
        // Plain http as well; the AI providers' address rule allows it only towards this computer.
        bool allowPlainHTTP = false;
        // The longest wait for more data (whole seconds; zero: only `timeout` applies).
        std::chrono::seconds idleTimeout{0};
        // Follow redirects (at most five hops), each only to an https address.
        bool followHTTPSRedirects = false;
    };

    // The answer handed over as it arrives, on the transfer's own strand.
    struct BodyHandlers {
        // Once, when the head of the final answer has arrived.
        std::move_only_function<void(int status)> head;
        // Each piece of the body, in order.
        std::move_only_function<void(std::string_view bytes)> body;
    };

    CurlHTTPClient();
    explicit CurlHTTPClient(Options options);

    // Transport failures: a time-out is std::errc::timed_out, a refused or reset connection
    // std::errc::connection_refused or connection_reset; every other failure is a code of
    // curlCategory() (the CURLcode), an over-long answer CURLE_FILESIZE_EXCEEDED among them.
    asio::awaitable<std::expected<HTTPResponse, std::error_code>> send(HTTPRequest request) override;
    // The same transfer with the body handed to `handlers` instead of collected (no size cap);
    // gives the status when the transfer has ended, or fails as send() does (a body cut short
    // included).
    asio::awaitable<std::expected<int, std::error_code>> stream(HTTPRequest request, BodyHandlers handlers);

    static const std::error_category& curlCategory();

private:
    Options options_;
};

}  // namespace corvane
