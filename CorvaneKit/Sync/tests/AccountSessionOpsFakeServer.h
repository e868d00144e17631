#pragma once
// An in-memory IMAP server for session and watcher tests in virtual time. Each transport the
// factory makes is one connection: it greets with the configured capabilities, answers every
// command through `handler` (or with a plain OK), keeps IDLE open until DONE, and can drop the
// connection instead of answering. Reads wait on the test's VirtualClock in one-second steps and
// time out after the transport's read time-out.
#include <asio/awaitable.hpp>

#include <algorithm>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Protocols/MailTransport.h"
#include "Support/Clock.h"

namespace corvane::opstest {

struct FakeReply {
    std::string untagged;            // complete lines, each ending in CR LF
    std::string status = "OK done";  // the tagged line after the tag
    bool drop = false;               // close the connection instead of answering
    bool dropAfterUntagged = false;  // send the untagged lines, then close without the tagged one
    std::size_t bytesPerSecond = 0;  // when not 0, the answer goes out this many bytes a second
};

class FakeIMAPServer;

class FakeIMAPTransport final : public MailTransport, public ReadTimeoutAdjustable {
public:
    FakeIMAPTransport(std::shared_ptr<FakeIMAPServer> server, Clock& clock, int connection)
        : server_(std::move(server)), clock_(clock), connection_(connection) {}

    asio::awaitable<std::expected<void, TransportError>> send(std::string bytes) override;
    asio::awaitable<std::expected<std::string, TransportError>> receive() override {
        const auto start = clock_.monotonicNow();
        for (;;) {
            if (!output_.empty()) {
                std::string chunk = std::move(output_);
                output_.clear();
                co_return chunk;
            }
            if ((!slow_.empty() || endless_) && !closed_) {
                // A slow answer: one second's share at a time (of a line that never ends, more of it).
                auto sleeping = clock_.sleep(std::chrono::seconds(1));
                const std::error_code error = co_await std::move(sleeping);
                if (error) co_return std::unexpected(TransportError{error});
                if (endless_ && slow_.size() < slowRate_) slow_.append(slowRate_ - slow_.size(), 'x');
                const std::size_t share = std::min(slow_.size(), slowRate_);
                std::string chunk = slow_.substr(0, share);
                slow_.erase(0, share);
                co_return chunk;
            }
            if (closed_) co_return std::string();
            const auto waited = std::chrono::duration<double>(clock_.monotonicNow() - start).count();
            if (waited >= readTimeout_) co_return std::unexpected(TransportError{MailError::timeout()});
            auto sleeping = clock_.sleep(std::chrono::seconds(1));
            const std::error_code error = co_await std::move(sleeping);
            if (error) co_return std::unexpected(TransportError{error});
        }
    }
    asio::awaitable<std::expected<void, TransportError>> upgradeToTLS(std::string) override {
        co_return std::expected<void, TransportError>{};
    }
    asio::awaitable<std::expected<void, TransportError>> close() override {
        closed_ = true;
        co_return std::expected<void, TransportError>{};
    }

    double readTimeout() const override { return readTimeout_; }
    void setReadTimeout(double seconds) override { readTimeout_ = seconds < 1 ? 1 : seconds; }

    void push(std::string bytes) { output_ += bytes; }
    // Sends `bytes` at `rate` bytes a second; `endless`: then more, without a line end, for ever.
    void drip(std::string bytes, std::size_t rate, bool endless) {
        slow_ += bytes;
        slowRate_ = rate;
        endless_ = endless;
    }
    void drop() { closed_ = true; }
    bool isClosed() const { return closed_; }

private:
    void process();

    std::weak_ptr<FakeIMAPServer> server_;  // the server keeps its transports
    Clock& clock_;
    int connection_;
    std::string input_;
    std::string output_;
    std::string slow_;  // what goes out slowRate_ bytes a second, after output_
    std::size_t slowRate_ = 1;
    bool endless_ = false;
    std::optional<std::string> idleTag_;
    bool closed_ = false;
    double readTimeout_ = 90;
};

class FakeIMAPServer : public std::enable_shared_from_this<FakeIMAPServer> {
public:
    struct Command {
        int connection;    // counting from 1
        std::string text;  // after the tag; literals inline after their announcement
    };

    explicit FakeIMAPServer(Clock& clock) : clock_(clock) {}

    // Advertised in the greeting, next to IMAP4rev1 and LITERAL+.
    std::string capabilities = "IDLE MOVE UIDPLUS";
    // Answers one command; nullopt gives the default answer.
    std::function<std::optional<FakeReply>(const Command&)> handler;
    // Makes the factory fail instead of connecting.
    std::function<std::optional<TransportError>()> refuseConnection;
    // When not 0, the greeting goes out this many bytes a second; with `endlessGreeting` its line
    // never ends: after "* OK " come more bytes at that rate for ever.
    std::size_t greetingBytesPerSecond = 0;
    bool endlessGreeting = false;
    // From when it is set, the server answers nothing: no greeting, no command, as a server that
    // hangs after it accepted the connection.
    bool stopped = false;

    std::vector<Command> commands;
    std::vector<std::shared_ptr<FakeIMAPTransport>> transports;

    TransportFactory factory() {
        auto self = shared_from_this();
        return [self](std::string, int, ConnectionSecurity) { return self->connect(); };
    }

    // Commands received so far whose text begins with `prefix`.
    std::vector<std::string> sent(std::string_view prefix = {}) const {
        std::vector<std::string> texts;
        for (const auto& command : commands) {
            if (command.text.starts_with(prefix)) texts.push_back(command.text);
        }
        return texts;
    }
    std::shared_ptr<FakeIMAPTransport> current() const { return transports.empty() ? nullptr : transports.back(); }

    FakeReply answer(const Command& command) {
        if (handler) {
            if (auto reply = handler(command)) return *reply;
        }
        if (command.text.starts_with("SELECT") || command.text.starts_with("EXAMINE")) {
            return {"* 1 EXISTS\r\n* OK [UIDVALIDITY 7] ok\r\n* OK [UIDNEXT 10] ok\r\n", "OK [READ-WRITE] done"};
        }
        if (command.text.starts_with("LOGOUT")) return {"* BYE bye\r\n", "OK bye"};
        return {};
    }

private:
    asio::awaitable<std::expected<std::shared_ptr<MailTransport>, TransportError>> connect() {
        if (refuseConnection) {
            if (auto error = refuseConnection()) co_return std::unexpected(*error);
        }
        auto transport =
            std::make_shared<FakeIMAPTransport>(shared_from_this(), clock_, static_cast<int>(transports.size()) + 1);
        transports.push_back(transport);
        if (stopped) co_return transport;
        const std::string greeting =
            endlessGreeting ? "* OK " : "* OK [CAPABILITY IMAP4rev1 LITERAL+ " + capabilities + "] ready\r\n";
        if (greetingBytesPerSecond > 0)
            transport->drip(greeting, greetingBytesPerSecond, endlessGreeting);
        else
            transport->push(greeting);
        co_return transport;
    }

    Clock& clock_;
};

inline asio::awaitable<std::expected<void, TransportError>> FakeIMAPTransport::send(std::string bytes) {
    if (closed_) co_return std::unexpected(TransportError{MailError::connectionClosed()});
    input_ += bytes;
    process();
    co_return std::expected<void, TransportError>{};
}

// Takes every complete command out of the input, literals included.
inline void FakeIMAPTransport::process() {
    for (;;) {
        std::size_t scan = 0;
        std::size_t end = std::string::npos;
        for (;;) {
            const std::size_t lineEnd = input_.find("\r\n", scan);
            if (lineEnd == std::string::npos) return;
            std::size_t length = 0;
            const std::string_view line(input_.data() + scan, lineEnd - scan);
            const bool literal = line.ends_with("}") && line.find('{') != std::string_view::npos;
            if (!literal) {
                end = lineEnd;
                break;
            }
            const std::size_t open = line.rfind('{');
            const std::string_view count = line.substr(open + 1, line.size() - open - 2);
            length = std::stoul(std::string(count.ends_with("+") ? count.substr(0, count.size() - 1) : count));
            if (!count.ends_with("+")) output_ += "+ go ahead\r\n";
            if (input_.size() < lineEnd + 2 + length) return;
            scan = lineEnd + 2 + length;
        }
        std::string line = input_.substr(0, end);
        input_.erase(0, end + 2);
        if (idleTag_) {
            if (line == "DONE") output_ += *idleTag_ + " OK IDLE done\r\n";
            idleTag_.reset();
            continue;
        }
        const std::size_t space = line.find(' ');
        const std::string tag = line.substr(0, space);
        const auto server = server_.lock();
        if (!server) return;
        FakeIMAPServer::Command command{connection_, space == std::string::npos ? "" : line.substr(space + 1)};
        server->commands.push_back(command);
        if (command.text == "IDLE") {
            idleTag_ = tag;
            output_ += "+ idling\r\n";
            continue;
        }
        const FakeReply reply = server->answer(command);
        if (server->stopped) continue;
        if (reply.drop) {
            closed_ = true;
            return;
        }
        if (reply.dropAfterUntagged) {
            output_ += reply.untagged;
            closed_ = true;
            return;
        }
        if (reply.bytesPerSecond > 0) {
            slow_ += reply.untagged + tag + " " + reply.status + "\r\n";
            slowRate_ = reply.bytesPerSecond;
            continue;
        }
        output_ += reply.untagged + tag + " " + reply.status + "\r\n";
        if (command.text.starts_with("LOGOUT")) closed_ = true;
    }
}

// One FETCH response carrying a Message-ID header section.
inline std::string messageIDFetch(int sequence, std::uint32_t uid, const std::string& messageID) {
    const std::string header = "Message-ID: " + messageID + "\r\n\r\n";
    return "* " + std::to_string(sequence) + " FETCH (UID " + std::to_string(uid) +
           " BODY[HEADER.FIELDS (MESSAGE-ID)] {" + std::to_string(header.size()) + "}\r\n" + header + ")\r\n";
}

}  // namespace corvane::opstest
