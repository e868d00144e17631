#pragma once
// The request refuses every redirect (NoRedirects), as the HTTP client does unless asked.
// The one-click unsubscribe request (RFC 8058): one POST of the list's marker to the list's https
// address. The host must pass the public-host check, and the request goes only to the addresses
// that check resolved and judged (pinned, never through a proxy), so neither a private address in
// the link nor a DNS answer that changes in between reaches this machine or the local network.
// Redirects are not followed, and only a 2xx answer counts as done.
#include <asio/any_io_executor.hpp>
#include <asio/awaitable.hpp>

#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "Trust/PublicHost.h"

namespace corvane {

class HTTPClient;

class Unsubscriber {
public:
    struct Failure {
        enum class Kind { notHTTPS, notPublic, status, transport, cancelled };
        Kind kind = Kind::transport;
        int status = 0;           // Kind::status: the server's answer
        std::error_code error;    // Kind::transport: the client's failure

        // The sentence the error banner shows after "The unsubscribe request to <host> failed: ".
        std::string description() const;

        friend bool operator==(const Failure&, const Failure&) = default;
    };

    // The host check: PublicHost::resolvesPublic by default. It blocks while the name resolves,
    // so it runs on `resolving`, never on the caller's executor.
    using HostCheck = std::function<PublicHost::Resolution(std::optional<std::string_view> host)>;

    Unsubscriber(std::shared_ptr<HTTPClient> client, asio::any_io_executor resolving, HostCheck check = {});

    // Sends the request; a cancelled caller gets Kind::cancelled.
    asio::awaitable<std::expected<void, Failure>> unsubscribe(std::string url) const;

    // The body of the POST and its type.
    static constexpr std::string_view contentType = "application/x-www-form-urlencoded";

private:
    std::shared_ptr<HTTPClient> client_;
    asio::any_io_executor resolving_;
    HostCheck check_;
};

}  // namespace corvane
