#include <gtest/gtest.h>

#include <asio/io_context.hpp>
#include <asio/post.hpp>

#include <string>
#include <vector>

#include "MailStore/core/StoreTask.h"

namespace corvane {
namespace {

// A task started from work running on its executor still starts later: the caller keeps the
// handle in its field before the body runs (and may clear that field).
TEST(StoreTask, StartsAfterTheWorkThatSpawnedItEvenOnItsOwnExecutor) {
    asio::io_context context;
    std::vector<std::string> order;
    asio::post(context, [&] {
        StoreTask::spawn(context.get_executor(), [&](TaskHandle) -> asio::awaitable<void> {
            order.push_back("body");
            co_return;
        });
        order.push_back("spawned");
    });
    context.run();
    EXPECT_EQ(order, (std::vector<std::string>{"spawned", "body"}));
}

}  // namespace
}  // namespace corvane
