#pragma once
// A fake IMAP server for session tests: every connection the transport factory opens is an
// in-memory transport that hands each command line the client writes to one handler and queues
// the handler's answer for the client to read (a command's literals inline in its text).
// Commands are recorded across connections, so a test can see what was sent, on which
// connection, and with which read time-out.
#include <gtest/gtest.h>
#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/io_context.hpp>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Protocols/MailTransport.h"
#include "Sync/AccountSession.h"
#include "Support/tests/RunToEnd.h"

namespace corvane::sessiontest {

using testing::run;

class ScriptedSessionServer;

class ScriptedSessionConnection final : public MailTransport, public ReadTimeoutAdjustable {
public:
    ScriptedSessionConnection(ScriptedSessionServer& server, int index, std::string greeting)
        : server_(server), index(index), pending(std::move(greeting)) {}

    asio::awaitable<std::expected<void, TransportError>> send(std::string bytes) override;
    asio::awaitable<std::expected<std::string, TransportError>> receive() override {
        readSinceSend = true;
        if (pending.empty()) co_return std::string();  // nothing more: the server hung up
        co_return std::exchange(pending, {});
    }
    asio::awaitable<std::expected<void, TransportError>> upgradeToTLS(std::string) override {
        co_return std::expected<void, TransportError>{};
    }
    asio::awaitable<std::expected<void, TransportError>> close() override {
        ++closes;
        dropped = true;
        pending.clear();
        co_return std::expected<void, TransportError>{};
    }
    double readTimeout() const override { return timeout; }
    void setReadTimeout(double seconds) override { timeout = seconds < 1 ? 1 : seconds; }

    ScriptedSessionServer& server_;
    const int index;
    std::string pending;
    std::string partial;
    bool dropped = false;
    int closes = 0;
    double timeout = 90;
    // Round trips: the writes that follow a read (the client waited for an answer before them).
    int roundTrips = 0;
    bool readSinceSend = true;

private:
    // Where the first complete command in `partial` ends: its last line's CR LF, past every
    // literal ("{n}" or "{n+}") it carries. A literal the client waits for gets "+ go ahead".
    std::optional<std::size_t> commandEnd() {
        std::size_t scan = 0;
        std::size_t literal = 0;
        for (;;) {
            const std::size_t lineEnd = partial.find("\r\n", scan);
            if (lineEnd == std::string::npos) return std::nullopt;
            const std::string_view line(partial.data() + scan, lineEnd - scan);
            const std::size_t open = line.rfind('{');
            if (!line.ends_with("}") || open == std::string_view::npos) return lineEnd;
            std::string_view count = line.substr(open + 1, line.size() - open - 2);
            const bool waits = !count.ends_with("+");
            if (!waits) count.remove_suffix(1);
            if (waits && literal++ >= literalsAcknowledged) {
                ++literalsAcknowledged;
                pending += "+ go ahead\r\n";
            }
            const std::size_t length = std::stoul(std::string(count));
            if (partial.size() < lineEnd + 2 + length) return std::nullopt;
            scan = lineEnd + 2 + length;
        }
    }
    std::size_t literalsAcknowledged = 0;  // of the command still coming in
};

struct SessionCommand {
    int connection = 0;
    std::string text;  // without the tag
    double readTimeout = 0;
};

class ScriptedSessionServer {
public:
    // Answers one command; `tag` is the command's tag. Set `connection.dropped` to hang up after
    // the answer (an empty answer then reads as a closed connection).
    using Handler = std::function<std::string(const std::string& tag, const std::string& command,
                                              ScriptedSessionConnection& connection)>;

    std::string greeting = "* OK [CAPABILITY IMAP4rev1 AUTH=PLAIN] ready\r\n";
    Handler handler;
    std::vector<std::shared_ptr<ScriptedSessionConnection>> connections;
    std::vector<SessionCommand> commands;
    int factoryCalls = 0;

    TransportFactory factory() {
        return [this](std::string, int, ConnectionSecurity)
                   -> asio::awaitable<std::expected<std::shared_ptr<MailTransport>, TransportError>> {
            ++factoryCalls;
            auto connection = std::make_shared<ScriptedSessionConnection>(*this, static_cast<int>(connections.size()), greeting);
            connections.push_back(connection);
            co_return std::shared_ptr<MailTransport>(connection);
        };
    }

    // The recorded commands that begin with `prefix`.
    std::vector<SessionCommand> sent(const std::string& prefix) const {
        std::vector<SessionCommand> found;
        for (const auto& command : commands) {
            if (command.text.starts_with(prefix)) found.push_back(command);
        }
        return found;
    }
};

inline asio::awaitable<std::expected<void, TransportError>> ScriptedSessionConnection::send(std::string bytes) {
    if (dropped) co_return std::unexpected(TransportError(MailError::connectionClosed()));
    if (readSinceSend) ++roundTrips;
    readSinceSend = false;
    partial += bytes;
    for (;;) {
        const auto end = commandEnd();
        if (!end) break;
        const std::string line = partial.substr(0, *end);
        partial.erase(0, *end + 2);
        literalsAcknowledged = 0;
        const auto space = line.find(' ');
        const std::string tag = line.substr(0, space);
        const std::string command = space == std::string::npos ? std::string() : line.substr(space + 1);
        server_.commands.push_back({index, command, timeout});
        std::string answer;
        if (command.starts_with("LOGOUT")) {
            answer = "* BYE bye\r\n" + tag + " OK done\r\n";
        } else if (server_.handler) {
            answer = server_.handler(tag, command, *this);
        }
        if (answer.empty() && !dropped) answer = tag + " OK done\r\n";
        pending += answer;
    }
    co_return std::expected<void, TransportError>{};
}

// An account on the fake server: plain IMAP to this computer.
inline MailAccount fakeAccount() {
    MailAccount account;
    account.email = "ann@example.test";
    account.username = "ann";
    account.imap = ServerSettings{"127.0.0.1", 143, ConnectionSecurity::none};
    account.smtp = ServerSettings{"127.0.0.1", 25, ConnectionSecurity::none};
    return account;
}

inline AccountSession::PasswordProvider fixedPassword(std::string password = "secret") {
    return [password]() -> std::expected<std::string, CredentialError> { return password; };
}

inline const MailError* mailError(const AccountSession::Error& error) { return mailErrorOf(error); }

}  // namespace corvane::sessiontest
