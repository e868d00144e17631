// The store's main executor over a foreign event loop: work and timer completions arrive through
// the posting function, on the loop's own thread.
#include <gtest/gtest.h>

#include <asio/any_io_executor.hpp>
#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/post.hpp>
#include <asio/thread_pool.hpp>

#include <chrono>
#include <deque>
#include <mutex>
#include <thread>

#include "MailStore/core/PostingExecutor.h"
#include "Support/Clock.h"

namespace corvane {
namespace {

// A stand-in for the Qt event loop: a queue drained on the test's thread.
class Loop {
public:
    PostingExecutor executor(asio::execution_context& context) {
        auto poster = std::make_shared<const PostingExecutor::Poster>([this](std::function<void()> work) {
            std::lock_guard guard(lock_);
            queue_.push_back(std::move(work));
        });
        return PostingExecutor(context, poster);
    }
    // Runs queued work until `done` holds (at most ten seconds).
    bool runUntil(const bool& done) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done && std::chrono::steady_clock::now() < until) {
            std::function<void()> work;
            {
                std::lock_guard guard(lock_);
                if (!queue_.empty()) {
                    work = std::move(queue_.front());
                    queue_.pop_front();
                }
            }
            if (work)
                work();
            else
                std::this_thread::yield();
        }
        return done;
    }

private:
    std::mutex lock_;
    std::deque<std::function<void()>> queue_;
};

TEST(PostingExecutorTest, CoroutinesAndTheirTimersResumeOnTheLoop) {
    asio::thread_pool io(1);
    Loop loop;
    const asio::any_io_executor main = loop.executor(io);
    const auto loopThread = std::this_thread::get_id();
    SystemClock clock;
    bool done = false;
    bool onLoop = true;
    asio::co_spawn(
        main,
        [&]() -> asio::awaitable<void> {
            onLoop = onLoop && std::this_thread::get_id() == loopThread;
            auto nap = clock.sleep(std::chrono::milliseconds(0));
            const std::error_code slept = co_await std::move(nap);
            onLoop = onLoop && !slept && std::this_thread::get_id() == loopThread;
            done = true;
        },
        asio::detached);
    EXPECT_FALSE(done) << "nothing runs inline";
    ASSERT_TRUE(loop.runUntil(done));
    EXPECT_TRUE(onLoop);

    bool posted = false;
    asio::post(main, [&] { posted = std::this_thread::get_id() == loopThread; });
    ASSERT_TRUE(loop.runUntil(posted));
}

}  // namespace
}  // namespace corvane
