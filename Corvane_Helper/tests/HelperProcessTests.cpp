// The helper next to other processes: the owner lock held by another process, and a helper
// killed in the middle of a send.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "HelperTestSupport.h"
#include "SMTPStandIn.h"

extern char** environ;

using namespace corvane;
using namespace corvane::helpertest;
using namespace std::chrono_literals;

namespace {

// helper_test_child with its standard output on a pipe.
class ChildProcess {
public:
    explicit ChildProcess(std::vector<std::string> arguments) {
        int out[2];
        if (::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        arguments.insert(arguments.begin(), HELPER_TEST_CHILD);
        std::vector<char*> argv;
        for (auto& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        const int spawned = ::posix_spawn(&pid_, HELPER_TEST_CHILD, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        output_ = out[0];
        if (spawned != 0) throw std::runtime_error("could not start the child");
    }
    ~ChildProcess() {
        kill();
        ::close(output_);
    }

    // The next line the child prints (without its newline); empty after 60 s or at its end.
    std::string readLine() {
        std::string line;
        pollfd poller{output_, POLLIN, 0};
        char c = 0;
        while (::poll(&poller, 1, 60'000) > 0 && ::read(output_, &c, 1) == 1 && c != '\n') line += c;
        return line;
    }
    void kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int output_ = -1;
};

}  // namespace

TEST(HelperProcesses, AnotherOwnerBlocksEveryPassUntilItIsKilled) {
    SMTPStandIn smtp;
    HelperHarness h;
    const auto account = localAccount(smtp.port());
    h.writeAccounts({account});
    h.setSecret(account, "secret");
    h.writeOutbox(Outbox{{outboxItem(account, h.clock->now() - 1s)}});

    ChildProcess owner({"hold-lock", h.root().string()});
    ASSERT_EQ(owner.readLine(), "locked");
    EXPECT_DOUBLE_EQ(h.tick(), 30);
    EXPECT_DOUBLE_EQ(h.tick(), 30);
    EXPECT_EQ(smtp.connections(), 0);
    EXPECT_TRUE(h.readOutbox()->items.at(0).isWaiting());

    // The kernel ends a dead process's lock: the very next pass takes over.
    owner.kill();
    EXPECT_DOUBLE_EQ(h.tick(), 60);
    EXPECT_EQ(smtp.messages().size(), 1u);
    EXPECT_TRUE(h.readOutbox()->items.empty());
}

TEST(HelperProcesses, AHelperKilledMidSendLosesNothingAndSendsNothingTwice) {
    SMTPStandIn smtp(/*stallAfterData*/ true);
    HelperHarness h;
    const auto account = localAccount(smtp.port());
    h.writeAccounts({account});
    auto item = outboxItem(account, h.clock->now() - 1s);
    h.writeOutbox(Outbox{{item}});

    ChildProcess helper({"pass", h.root().string(), "secret"});
    ASSERT_TRUE(smtp.waitForMessage());
    // The message is on the wire and the server has not answered: the item says so on disk.
    auto during = h.readOutbox();
    ASSERT_EQ(during->items.size(), 1u);
    EXPECT_TRUE(during->items[0].isSending());
    EXPECT_EQ(during->items[0].attempts, 1);
    helper.kill();

    // The next pass takes the lock, so no sender is left: it never takes up an item that may
    // have gone out, and hands it to the user to check instead of leaving it "sending" for ever.
    h.setSecret(account, "secret");
    EXPECT_DOUBLE_EQ(h.tick(), 60);
    EXPECT_EQ(smtp.connections(), 1);
    auto after = h.readOutbox();
    ASSERT_EQ(after->items.size(), 1u);
    const auto* failed = std::get_if<OutboxItem::Failed>(&after->items[0].status);
    ASSERT_NE(failed, nullptr);
    // The helper stopped, not the app, and the note says so.
    EXPECT_EQ(failed->reason, Outbox::kHelperInterruptedReason);
    EXPECT_EQ(after->items[0].id, item.id);
    EXPECT_EQ(after->items[0].attempts, 1);
    EXPECT_DOUBLE_EQ(h.tick(), 60);  // failed stays failed
    EXPECT_EQ(smtp.connections(), 1);

    // Failed, it can be retried (a sending item can't): the retry goes out.
    SMTPStandIn answering;
    auto moved = account;
    moved.smtp.port = answering.port();
    h.writeAccounts({moved});
    auto retried = *after;
    retried.resetForRetry(item.id, h.clock->now());
    ASSERT_TRUE(retried.items[0].isWaiting());
    h.writeOutbox(retried);
    h.tick();
    EXPECT_EQ(answering.messages().size(), 1u);
    EXPECT_TRUE(h.readOutbox()->items.empty());
}
