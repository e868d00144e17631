#pragma once
// A MailTransport that replays a scripted server: the chunks (or failures) queued in advance come
// out of receive() one per call, and everything the client writes is recorded. `events` keeps
// sends and receives interleaved, so a test can see that a literal waited for the go-ahead.
// An exhausted script reads as a closed connection.
#include <gtest/gtest.h>
#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/io_context.hpp>

#include <deque>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <variant>
#include <vector>

#include "Protocols/IMAPClient.h"
#include "Support/tests/RunToEnd.h"

namespace corvane::testing {

class ScriptedIMAPTransport final : public MailTransport {
public:
    using Item = std::variant<std::string, TransportError>;

    void reply(std::string chunk) { script.push_back(std::move(chunk)); }
    void fail(TransportError error) { script.push_back(std::move(error)); }

    asio::awaitable<std::expected<void, TransportError>> send(std::string bytes) override {
        sent.push_back(bytes);
        events.push_back("C:" + bytes);
        co_return std::expected<void, TransportError>{};
    }
    asio::awaitable<std::expected<std::string, TransportError>> receive() override {
        ++receives;
        if (script.empty()) {
            events.push_back("S:<closed>");
            co_return std::string();
        }
        Item item = std::move(script.front());
        script.pop_front();
        if (auto* error = std::get_if<TransportError>(&item)) {
            events.push_back("S:<error>");
            co_return std::unexpected(std::move(*error));
        }
        events.push_back("S:" + std::get<std::string>(item));
        co_return std::move(std::get<std::string>(item));
    }
    asio::awaitable<std::expected<void, TransportError>> upgradeToTLS(std::string host) override {
        upgradedFor = host;
        events.push_back("TLS:" + host);
        co_return std::expected<void, TransportError>{};
    }
    asio::awaitable<std::expected<void, TransportError>> close() override {
        ++closes;
        if (closeError) co_return std::unexpected(TransportError(*closeError));
        co_return std::expected<void, TransportError>{};
    }

    // Everything the client wrote, joined.
    std::string written() const {
        std::string all;
        for (const auto& piece : sent) all += piece;
        return all;
    }

    std::deque<Item> script;
    std::vector<std::string> sent;
    std::vector<std::string> events;
    std::optional<std::string> upgradedFor;
    int receives = 0;
    int closes = 0;
    std::optional<std::error_code> closeError;  // what close() fails with, if anything
};

// A client on a scripted transport, with its transcript collected.
struct ScriptedClient {
    std::shared_ptr<ScriptedIMAPTransport> transport = std::make_shared<ScriptedIMAPTransport>();
    IMAPClient client{transport};
    std::vector<std::string> transcript;

    ScriptedClient() {
        client.setLog([this](const std::string& line) { transcript.push_back(line); });
    }
    // Capabilities as if a greeting had announced them.
    void offer(const std::string& names) { client.absorbCapabilities("CAPABILITY " + names); }
};

inline const MailError& mailErrorIn(const IMAPClientError& error) {
    const MailError* mail = mailErrorOf(error);
    if (mail == nullptr) throw std::runtime_error("not a MailError");
    return *mail;
}

template <class T>
MailError expectMailError(const IMAPClient::Result<T>& result) {
    if (result) throw std::runtime_error("expected a failure");
    return mailErrorIn(result.error());
}

}  // namespace corvane::testing
