// The readiness pump under the HTTP client and the DNS resolver, on a socket pair it does not own.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <asio/io_context.hpp>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <vector>

#include "Platform/SocketWatcher.h"

using namespace corvane;

namespace {

struct Event {
    int socket;
    SocketWatcher::Readiness readiness;
    bool failed;
    friend bool operator==(const Event&, const Event&) = default;
};

class SocketWatcherTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends_), 0); }
    void TearDown() override {
        ::close(ends_[0]);
        ::close(ends_[1]);
    }

    // Runs whatever is ready (the reactor is polled without blocking) until nothing is left.
    void settle() {
        for (int round = 0; round < 8; ++round) {
            context_.restart();
            context_.poll();
        }
    }

    void send(const char* bytes) { ASSERT_EQ(::write(ends_[1], bytes, 1), 1); }
    static bool isOpen(int socket) { return ::fcntl(socket, F_GETFD) != -1; }

    asio::io_context context_;
    Strand strand_ = asio::make_strand(asio::any_io_executor(context_.get_executor()));
    std::vector<Event> events_;
    SocketWatcher watcher_{strand_, [this](int socket, SocketWatcher::Readiness readiness, std::error_code error) {
                               events_.push_back({socket, readiness, static_cast<bool>(error)});
                           }};
    std::shared_ptr<int> owner_ = std::make_shared<int>(0);
    int ends_[2] = {-1, -1};
};

using Readiness = SocketWatcher::Readiness;
using ::testing::UnorderedElementsAre;

TEST_F(SocketWatcherTest, ReportsOnceForEachWaitSentAndLeavesTheSocketOpen) {
    const int socket = ends_[0];
    ASSERT_TRUE(watcher_.watch(socket, true, true));
    watcher_.arm(socket, owner_);
    watcher_.arm(socket, owner_);  // a wait already out is not sent twice
    settle();
    EXPECT_EQ(events_, (std::vector<Event>{{socket, Readiness::writable, false}})) << "nothing to read yet";

    send("x");
    watcher_.arm(socket, owner_);  // the read wait is still out: only writability goes out again
    settle();
    ASSERT_EQ(events_.size(), 3u);
    EXPECT_THAT(std::vector<Event>(events_.begin() + 1, events_.end()),
                UnorderedElementsAre(Event{socket, Readiness::readable, false},
                                     Event{socket, Readiness::writable, false}));

    events_.clear();
    ASSERT_TRUE(watcher_.watch(socket, true, false));  // now only reading is asked for
    watcher_.armAll(owner_);
    settle();
    EXPECT_EQ(events_, (std::vector<Event>{{socket, Readiness::readable, false}}));

    watcher_.forgetAll();
    EXPECT_TRUE(isOpen(socket)) << "the socket stays its owner's";
    char byte = 0;
    EXPECT_EQ(::read(socket, &byte, 1), 1);
}

TEST_F(SocketWatcherTest, ForgottenSocketsAreNotReportedEvenUnderTheSameNumber) {
    const int socket = ends_[0];
    ASSERT_TRUE(watcher_.watch(socket, true, false));
    watcher_.arm(socket, owner_);
    EXPECT_EQ(owner_.use_count(), 2) << "the wait holds the owner";
    watcher_.forget(socket);
    // The same number watched again before the old wait has ended: only the new wait may report.
    ASSERT_TRUE(watcher_.watch(socket, true, false));
    send("x");
    settle();
    EXPECT_TRUE(events_.empty());
    EXPECT_EQ(owner_.use_count(), 1) << "the ended wait let go of the owner";

    watcher_.arm(socket, owner_);
    settle();
    EXPECT_EQ(events_, (std::vector<Event>{{socket, Readiness::readable, false}}));
    EXPECT_TRUE(isOpen(socket));

    EXPECT_FALSE(watcher_.watch(-1, true, false)) << "not a descriptor";
    watcher_.arm(-1, owner_);
    watcher_.forget(-1);
    settle();
    EXPECT_EQ(events_.size(), 1u);
}

}  // namespace
