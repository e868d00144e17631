#pragma once
// Writes of the account file, one at a time in submission order on a strand of the background
// executor. A synchronous write first drains what is queued, so the main executor never waits on
// another executor and the newest list is the one left on disk. A queued write keeps the queue
// alive until it has run, so the store going away loses no write.
#include <asio/any_io_executor.hpp>
#include <asio/strand.hpp>

#include <deque>
#include <expected>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "Accounts/AccountStore.h"
#include "Accounts/MailAccount.h"

namespace corvane {

class AccountFileQueue : public std::enable_shared_from_this<AccountFileQueue> {
public:
    // Always held by a shared_ptr (the queued writes hold it too).
    AccountFileQueue(const asio::any_io_executor& executor, std::filesystem::path directory);

    // Queues a write of `accounts`; a failure is only logged.
    void enqueue(std::vector<MailAccount> accounts);
    // Writes everything queued, then `accounts`; the failure goes to the caller.
    std::expected<void, FileError> writeNow(const std::vector<MailAccount>& accounts);
    // Runs `then` on the strand once every write queued before has finished.
    void afterPending(std::function<void()> then);

private:
    bool writeNext();

    asio::strand<asio::any_io_executor> strand_;
    AccountStore store_;
    std::mutex mutex_;
    std::deque<std::vector<MailAccount>> pending_;
};

}  // namespace corvane
