// The IDLE watcher against the harness's Dovecot: woken by mail delivered through Postfix, and
// back in IDLE after the server dropped its connection.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MIME/OutgoingMessage.h"
#include "Sync/MailboxWatcher.h"
#include "Sync/tests/server/AccountSessionOpsServerSupport.h"

namespace corvane {
namespace {

using namespace opstest;
using State = MailboxWatcher::State;

struct ServerWatcher {
    asio::io_context context;
    std::vector<State> states;
    int changes = 0;
    std::shared_ptr<MailboxWatcher> watcher;

    ServerWatcher(const std::string& user, const std::string& mailbox) {
        MailboxWatcher::Options options;
        options.random = [] { return 0.0; };  // the shortest retry: 4 s
        const std::string password = harness().user(user).password;
        watcher = MailboxWatcher::create(
            context.get_executor(), harnessAccount(user), mailbox,
            [password](std::optional<MailCredential>) -> asio::awaitable<std::expected<MailCredential, CredentialError>> {
                co_return MailCredential::password(password);
            },
            defaultTransportFactory, options,
            [this](State state) -> asio::awaitable<void> {
                states.push_back(std::move(state));
                co_return;
            },
            [this]() -> asio::awaitable<void> {
                ++changes;
                co_return;
            });
    }
    ~ServerWatcher() { runToEnd(context, stopAndReturn()); }

    asio::awaitable<bool> stopAndReturn() {
        auto stopping = watcher->stop();
        co_await std::move(stopping);
        co_return true;
    }
    asio::awaitable<bool> startAndReturn() {
        auto starting = watcher->start(0);
        co_await std::move(starting);
        co_return true;
    }
    bool idling() const { return !states.empty() && std::holds_alternative<MailboxWatcher::Idling>(states.back()); }
};

TEST(MailboxWatcherServerTest, MailDeliveredThroughPostfixWakesTheWatcher) {
    const auto& env = harness();
    ServerWatcher watcher("bob", "INBOX");
    runToEnd(watcher.context, watcher.startAndReturn());
    ASSERT_TRUE(runUntil(watcher.context, [&] { return watcher.idling(); }));

    MailAccount alice = harnessAccount("alice");
    AccountSession sender(watcher.context.get_executor(), alice, harnessPassword("alice"), defaultTransportFactory);
    OutgoingMessage message;
    message.from = MailAddress{std::nullopt, alice.email};
    message.to = {MailAddress{std::nullopt, env.bob().address}};
    message.subject = uniqueName("watcher wake-up");
    message.body = "New mail for the watcher.";
    message.date = corvane::currentDate();
    message.messageID = "<" + Uuid::random().string() + "@corvane.test>";
    auto sent = runToEnd(watcher.context, sender.send(message, std::nullopt, std::nullopt));
    ASSERT_TRUE(sent);

    EXPECT_TRUE(runUntil(watcher.context, [&] { return watcher.changes > 0; }));
    // Other tests deliver to bob too, so the wake-up alone does not show that this message arrived.
    AccountSession reader(watcher.context.get_executor(), harnessAccount("bob"), harnessPassword("bob"),
                          defaultTransportFactory);
    const bool delivered = runUntil(watcher.context, [&] {
        auto found = runToEnd(watcher.context, reader.uids({message.messageID}, "INBOX"));
        return found && !found->empty();
    });
    EXPECT_TRUE(delivered) << "this test's own message reached bob's INBOX";
    runToEnd(watcher.context, reader.disconnect());
    EXPECT_TRUE(watcher.idling());
}

TEST(MailboxWatcherServerTest, RetriesAfterTheServerDropsTheConnection) {
    ServerWatcher watcher("carol", "INBOX");
    runToEnd(watcher.context, watcher.startAndReturn());
    ASSERT_TRUE(runUntil(watcher.context, [&] { return watcher.idling(); }));
    const std::size_t before = watcher.states.size();

    ASSERT_TRUE(dropServerConnection(harness().imapsPort()));
    ASSERT_TRUE(runUntil(watcher.context, [&] {
        return watcher.states.size() > before + 2 && watcher.idling();
    }));
    const std::vector<State> after(watcher.states.begin() + static_cast<std::ptrdiff_t>(before), watcher.states.end());
    ASSERT_GE(after.size(), 3u);
    EXPECT_TRUE(std::holds_alternative<MailboxWatcher::WaitingToRetry>(after[0]));
    EXPECT_EQ(after[1], State{MailboxWatcher::Connecting{}});
    EXPECT_EQ(after.back(), State{MailboxWatcher::Idling{}});
    EXPECT_EQ(watcher.watcher->lastFailureKind(), std::nullopt);
    EXPECT_GE(watcher.changes, 1) << "a reconnection reports a change";
}

}  // namespace
}  // namespace corvane
