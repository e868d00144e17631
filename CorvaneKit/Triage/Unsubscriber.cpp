/*
 * Sends one unsubscribe POST, but only after the host has passed two checks: one on the host as
 * written, one on what its name resolves to. Each step can end the coroutine early with a Failure
 * whose kind says why, and nothing is sent until both checks pass. The second check blocks, so it
 * runs on an executor of its own while the caller's coroutine waits. description() turns a Failure
 * into the text for the banner.
 */
#include "Triage/Unsubscriber.h"

#include <asio/co_spawn.hpp>
#include <asio/error.hpp>
#include <asio/use_awaitable.hpp>

#include <utility>

#include "Platform/HTTPClient.h"
#include "Support/Text.h"
#include "Triage/UnsubscribeMethod.h"
#include "Triage/UnsubscribeURL.h"

namespace corvane {

namespace {

// Takes both arguments by value, so they live in the coroutine frame; references could dangle once
// the caller's temporaries are gone.
asio::awaitable<PublicHost::Resolution> checkHost(Unsubscriber::HostCheck check, std::string host) {
    co_return check(host);
}

}  // namespace

std::string Unsubscriber::Failure::description() const {
    switch (kind) {
        case Kind::notHTTPS:
            return "Corvane sends one-click requests only to secure (https) addresses.";
        case Kind::notPublic:
            return "The address belongs to this computer or a local network, so Corvane did not contact it.";
        case Kind::status:
            if (status >= 300 && status < 400)
                return "The server answered with a redirect (HTTP " + std::to_string(status) +
                       "), which Corvane does not follow.";
            return "The server answered with HTTP " + std::to_string(status) + ".";
        case Kind::cancelled:
            return "The request was cancelled.";
        case Kind::transport:
            break;
    }
    return error.message();
}

Unsubscriber::Unsubscriber(std::shared_ptr<HTTPClient> client, asio::any_io_executor resolving, HostCheck check)
    : client_(std::move(client)), resolving_(std::move(resolving)), check_(std::move(check)) {
    // An empty std::function throws when called, so a caller who passes no check gets the default
    // one.
    if (!check_) check_ = [](std::optional<std::string_view> host) { return PublicHost::resolvesPublic(host); };
}

asio::awaitable<std::expected<void, Unsubscriber::Failure>> Unsubscriber::unsubscribe(std::string url) const {
    using Kind = Failure::Kind;
    const auto parsed = UnsubscribeURL::parse(url);
    // Text that is no URL at all is reported as notHTTPS too; a scheme in capitals passes.
    if (!parsed || !text::equalsIgnoringAsciiCase(parsed->scheme, "https"))
        co_return std::unexpected(Failure{Kind::notHTTPS, 0, {}});
    if (!parsed->host || !PublicHost::isPublic(*parsed->host)) co_return std::unexpected(Failure{Kind::notPublic, 0, {}});

    auto resolving = asio::co_spawn(resolving_, checkHost(check_, *parsed->host), asio::use_awaitable);
    const PublicHost::Resolution resolution = co_await std::move(resolving);
    // A check that yields no addresses counts as notPublic, so no request goes out with nothing
    // pinned.
    if (!resolution || resolution.addresses.empty()) co_return std::unexpected(Failure{Kind::notPublic, 0, {}});

    HTTPRequest request;
    request.method = "POST";
    request.url = std::move(url);
    request.headers = {{"Content-Type", std::string(contentType)}};
    request.body = std::string(UnsubscribeMethod::oneClickBody);
    // Only the checked addresses: a second resolution could answer differently.
    request.pinnedAddresses = resolution.addresses;
    auto sending = client_->send(std::move(request));
    const auto answer = co_await std::move(sending);
    if (!answer) {
        // Cancellation comes back from the client as an ordinary error code and is split off here,
        // so that it isn't reported as a transport failure.
        if (answer.error() == asio::error::operation_aborted) co_return std::unexpected(Failure{Kind::cancelled, 0, {}});
        co_return std::unexpected(Failure{Kind::transport, 0, answer.error()});
    }
    // A redirect is no confirmation: the list has not said that the address is off it.
    if (answer->status < 200 || answer->status >= 300)
        co_return std::unexpected(Failure{Kind::status, answer->status, {}});
    co_return std::expected<void, Failure>{};
}

}  // namespace corvane
