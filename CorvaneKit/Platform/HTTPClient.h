#pragma once
// The HTTP client as a port: the sign-in code posts its token requests through it, so that the
// same code runs over libcurl in the app and against a local server or a stand-in in tests.
#include <asio/awaitable.hpp>

#include <expected>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace corvane {

struct HTTPRequest {
    std::string method = "POST";  // "GET" or "POST"
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;  // name, value
    std::string body;
    // For a request whose host passed the public-host check: the numeric addresses (IPv4, or IPv6
    // without brackets) that check resolved and judged. The request then connects to these only,
    // whatever the name resolves to by the time it is sent, and never through a proxy. Empty: the
    // host resolves as usual.
    std::vector<std::string> pinnedAddresses;
};

struct HTTPResponse {
    int status = 0;  // 0 when the answer was not HTTP
    std::string body;
    friend bool operator==(const HTTPResponse&, const HTTPResponse&) = default;
};

class HTTPClient {
public:
    virtual ~HTTPClient() = default;

    // Any HTTP answer is a response, whatever its status. Fails with a transport error: no
    // connection, a TLS failure, a time-out, a refused scheme, an answer body over the cap, or
    // operation_aborted when the awaiting coroutine is cancelled.
    virtual asio::awaitable<std::expected<HTTPResponse, std::error_code>> send(HTTPRequest request) = 0;
};

}  // namespace corvane
