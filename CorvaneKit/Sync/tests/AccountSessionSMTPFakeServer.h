#pragma once
// An in-memory SMTP server for session tests. Each transport the factory makes is one connection:
// it greets, answers every command line through `handler` (or with the usual success), takes the
// message data after a 354 up to its lone dot, and can drop the connection instead of answering.
// The server answers synchronously, so no clock is involved.
#include <asio/awaitable.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Protocols/MailTransport.h"

namespace corvane::opstest {

struct FakeSMTPReply {
    std::string lines;  // complete reply lines, each ending in CR LF
    bool drop = false;  // close the connection instead of answering
};

class FakeSMTPServer;

class FakeSMTPTransport final : public MailTransport {
public:
    FakeSMTPTransport(FakeSMTPServer& server, std::string greeting)
        : server_(server), output_(std::move(greeting)) {}

    asio::awaitable<std::expected<void, TransportError>> send(std::string bytes) override;
    // Nothing left to read means the server hung up.
    asio::awaitable<std::expected<std::string, TransportError>> receive() override {
        co_return std::exchange(output_, {});
    }
    asio::awaitable<std::expected<void, TransportError>> upgradeToTLS(std::string) override {
        co_return std::expected<void, TransportError>{};
    }
    asio::awaitable<std::expected<void, TransportError>> close() override {
        ++closes;
        closed_ = true;
        output_.clear();
        co_return std::expected<void, TransportError>{};
    }

    int closes = 0;

private:
    void process();

    FakeSMTPServer& server_;
    std::string input_;
    std::string output_;
    bool inData_ = false;
    bool closed_ = false;
};

class FakeSMTPServer {
public:
    // The command passed to `handler` for the end of the message data.
    static constexpr std::string_view endOfData = ".";

    std::string greeting = "220 smtp.example.test ESMTP\r\n";
    // Answers one command line (or endOfData); nullopt gives the default answer.
    std::function<std::optional<FakeSMTPReply>(const std::string& command)> handler;

    std::vector<std::string> commands;  // every command line, endOfData included, across connections
    std::vector<std::string> messages;  // the message data as sent, dot-stuffed, without the end line
    std::vector<std::shared_ptr<FakeSMTPTransport>> transports;

    TransportFactory factory() {
        return [this](std::string, int, ConnectionSecurity)
                   -> asio::awaitable<std::expected<std::shared_ptr<MailTransport>, TransportError>> {
            auto transport = std::make_shared<FakeSMTPTransport>(*this, greeting);
            transports.push_back(transport);
            co_return std::shared_ptr<MailTransport>(transport);
        };
    }

    // Commands received so far that begin with `prefix`.
    std::vector<std::string> sent(std::string_view prefix) const {
        std::vector<std::string> found;
        for (const auto& command : commands) {
            if (command.starts_with(prefix)) found.push_back(command);
        }
        return found;
    }

    FakeSMTPReply answer(const std::string& command) {
        if (handler) {
            if (auto reply = handler(command)) return *reply;
        }
        const auto is = [&command](std::string_view verb) { return command.starts_with(verb); };
        if (is("EHLO") || is("HELO"))
            return {"250-smtp.example.test\r\n250-AUTH PLAIN LOGIN\r\n250 8BITMIME\r\n"};
        if (is("AUTH")) return {"235 2.7.0 Authentication successful\r\n"};
        if (is("MAIL FROM") || is("RCPT TO")) return {"250 2.1.0 Ok\r\n"};
        if (command == "DATA") return {"354 End data with <CR><LF>.<CR><LF>\r\n"};
        if (command == endOfData) return {"250 2.0.0 Ok: queued\r\n"};
        if (command == "QUIT") return {"221 2.0.0 Bye\r\n"};
        return {"502 5.5.2 Error: command not recognized\r\n"};
    }
};

inline asio::awaitable<std::expected<void, TransportError>> FakeSMTPTransport::send(std::string bytes) {
    if (closed_) co_return std::unexpected(TransportError{MailError::connectionClosed()});
    input_ += bytes;
    process();
    co_return std::expected<void, TransportError>{};
}

// Answers every complete command line and every complete message in the input.
inline void FakeSMTPTransport::process() {
    while (!closed_) {
        std::string command;
        if (inData_) {
            std::size_t end = std::string::npos;
            std::size_t resume = 0;
            if (input_.starts_with(".\r\n")) {
                end = 0;
                resume = 3;
            } else if (const auto found = input_.find("\r\n.\r\n"); found != std::string::npos) {
                end = found + 2;
                resume = found + 5;
            }
            if (end == std::string::npos) return;
            server_.messages.push_back(input_.substr(0, end));
            input_.erase(0, resume);
            inData_ = false;
            command = std::string(FakeSMTPServer::endOfData);
        } else {
            const auto end = input_.find("\r\n");
            if (end == std::string::npos) return;
            command = input_.substr(0, end);
            input_.erase(0, end + 2);
        }
        server_.commands.push_back(command);
        const FakeSMTPReply reply = server_.answer(command);
        if (reply.drop) {
            closed_ = true;
            output_.clear();
            return;
        }
        output_ += reply.lines;
        if (command == "DATA" && reply.lines.starts_with("354")) inData_ = true;
    }
}

}  // namespace corvane::opstest
