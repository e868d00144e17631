// Writes of the account file in submission order, including those still queued when the store
// that queued them goes away.
#include <gtest/gtest.h>

#include <asio/io_context.hpp>

#include <filesystem>

#include "Accounts/AccountStore.h"
#include "MailStore/core/AccountFileQueue.h"
#include "MailStore/tests/StoreHarness.h"

namespace corvane::testing {
namespace {

TEST(AccountFileQueue, AQueuedWriteOutlivesItsOwner) {
    const auto folder = std::filesystem::temp_directory_path() / ("corvane-queue-" + Uuid::random().string());
    std::filesystem::create_directories(folder);
    asio::io_context context;
    {
        auto queue = std::make_shared<AccountFileQueue>(context.get_executor(), folder);
        queue->enqueue({makeAccount("one@example.test")});
        queue->enqueue({makeAccount("one@example.test"), makeAccount("two@example.test")});
    }
    context.run();
    const auto accounts = AccountStore(folder).load();
    ASSERT_EQ(accounts.size(), 2u);
    EXPECT_EQ(accounts[1].email, "two@example.test");
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace corvane::testing
