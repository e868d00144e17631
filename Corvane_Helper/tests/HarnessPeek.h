#pragma once
// The harness's servers seen from the tests: an account of one of its users, and a session of
// its own for looking at mailboxes from outside the helper.
#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/io_context.hpp>

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "Protocols/EventLoopMailTransport.h"
#include "Sync/AccountSession.h"
#include "mailserver/MailServerTestSupport.h"

namespace corvane::helpertest {

using namespace std::chrono_literals;
using fixtures::harness;
using fixtures::uniqueName;

inline MailAccount harnessAccount(const std::string& user) {
    const auto& env = harness();
    const auto& who = env.user(user);
    MailAccount account;
    account.id = Uuid::random();
    account.email = who.address;
    account.name = "Alice";
    account.username = who.name;
    account.imap = ServerSettings{env.host(), env.imapsPort(), ConnectionSecurity::tls};
    account.smtp = ServerSettings{env.host(), env.smtpsPort(), ConnectionSecurity::tls};
    return account;
}

class Peek {
public:
    explicit Peek(const std::string& user) {
        const std::string password = harness().user(user).password;
        session_ = std::make_shared<AccountSession>(
            context_.get_executor(), harnessAccount(user),
            AccountSession::PasswordProvider(
                [password]() -> std::expected<std::string, CredentialError> { return password; }),
            TransportFactory([](std::string host, std::int64_t port, ConnectionSecurity security) {
                return EventLoopMailTransport::connect(std::move(host), port, security);
            }));
    }
    ~Peek() { run(session_->disconnect()); }

    template <class T>
    T run(asio::awaitable<T> operation) {
        std::optional<T> out;
        auto body = [&]() -> asio::awaitable<void> { out.emplace(co_await std::move(operation)); };
        asio::co_spawn(context_, body(), asio::detached);
        for (auto until = std::chrono::steady_clock::now() + 60s;
             !out && std::chrono::steady_clock::now() < until;) {
            context_.restart();
            context_.run_for(20ms);
        }
        if (!out) throw std::runtime_error("the server did not answer within a minute");
        return std::move(*out);
    }
    void run(asio::awaitable<void> operation) {
        bool done = false;
        auto body = [&]() -> asio::awaitable<void> {
            co_await std::move(operation);
            done = true;
        };
        asio::co_spawn(context_, body(), asio::detached);
        for (auto until = std::chrono::steady_clock::now() + 60s;
             !done && std::chrono::steady_clock::now() < until;) {
            context_.restart();
            context_.run_for(20ms);
        }
    }

    std::string newMailbox(const std::string& stem) {
        const std::string path = uniqueName(stem);
        if (!run(session_->createMailbox(path))) throw std::runtime_error("could not create " + path);
        return path;
    }
    std::vector<std::uint32_t> find(const std::string& messageID, const std::string& mailbox) {
        return run(session_->uids({messageID}, mailbox)).value_or(std::vector<std::uint32_t>{});
    }
    // Delivery through Postfix takes a moment.
    bool arrives(const std::string& messageID, const std::string& mailbox) {
        for (auto until = std::chrono::steady_clock::now() + 30s; std::chrono::steady_clock::now() < until;) {
            if (!find(messageID, mailbox).empty()) return true;
            std::this_thread::sleep_for(200ms);
        }
        return false;
    }
    std::vector<std::string> flags(std::uint32_t uid, const std::string& mailbox) {
        auto found = run(session_->flags({uid}, mailbox));
        if (!found || !found->contains(uid)) return {};
        return found->at(uid);
    }
    void append(const std::string& raw, const std::string& mailbox) {
        if (!run(session_->append(raw, mailbox, {}))) throw std::runtime_error("could not append");
    }

private:
    asio::io_context context_;
    std::shared_ptr<AccountSession> session_;
};

}  // namespace corvane::helpertest
