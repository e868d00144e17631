#pragma once
// A session over the in-memory IMAP server (and, where a test asks, the in-memory SMTP server),
// driven in virtual time.
#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/io_context.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>

#include "Sync/AccountSession.h"
#include "Sync/tests/AccountSessionOpsFakeServer.h"
#include "Sync/tests/AccountSessionSMTPFakeServer.h"

namespace corvane::opstest {

inline MailAccount fakeAccount() {
    MailAccount account;
    account.email = "me@example.test";
    account.username = "me";
    account.imap = ServerSettings{"imap.example.test", 993, ConnectionSecurity::tls};
    account.smtp = ServerSettings{"smtp.example.test", 465, ConnectionSecurity::tls};
    return account;
}

template <class T>
asio::awaitable<void> storeResult(asio::awaitable<T> operation, std::optional<T>& out) {
    out.emplace(co_await std::move(operation));
}

struct SessionHarness {
    asio::io_context context;
    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>(context);
    std::shared_ptr<FakeIMAPServer> server = std::make_shared<FakeIMAPServer>(*clock);
    std::unique_ptr<AccountSession> session;

    explicit SessionHarness(std::string capabilities = "IDLE MOVE UIDPLUS") {
        server->capabilities = std::move(capabilities);
        session = std::make_unique<AccountSession>(
            context.get_executor(), fakeAccount(),
            AccountSession::PasswordProvider([]() -> std::expected<std::string, CredentialError> { return "pw"; }),
            server->factory(), clock);
    }

    // A session of `account` whose connections to the SMTP host go to `smtp` (which must outlive
    // the harness), the others to `server`.
    SessionHarness(MailAccount account, FakeSMTPServer& smtp) {
        session = std::make_unique<AccountSession>(
            context.get_executor(), std::move(account),
            AccountSession::PasswordProvider([]() -> std::expected<std::string, CredentialError> { return "pw"; }),
            factoryWith(smtp), clock);
    }

    // Connections to fakeAccount()'s SMTP host go to `smtp`, the others to `server`.
    TransportFactory factoryWith(FakeSMTPServer& smtp) const {
        return [imap = server->factory(), smtp = smtp.factory()](std::string host, int port,
                                                                 ConnectionSecurity security) {
            return host == fakeAccount().smtp.host ? smtp(std::move(host), port, security)
                                                   : imap(std::move(host), port, security);
        };
    }

    // Runs the operation to its end in virtual time.
    template <class T>
    T run(asio::awaitable<T> operation) {
        std::optional<T> out;
        asio::co_spawn(context, storeResult(std::move(operation), out), asio::detached);
        for (int step = 0; step < 600 && !out; ++step) clock->advance(std::chrono::seconds(1));
        EXPECT_TRUE(out.has_value()) << "the operation did not finish";
        return std::move(*out);
    }

    // The commands after sign-in (LOGIN and CAPABILITY left out).
    std::vector<std::string> operations() const {
        std::vector<std::string> texts;
        for (const auto& text : server->sent()) {
            if (!text.starts_with("LOGIN") && !text.starts_with("CAPABILITY")) texts.push_back(text);
        }
        return texts;
    }
};

inline const MailError* mailErrorIn(const AccountSession::Error& error) { return mailErrorOf(error); }

}  // namespace corvane::opstest
