/*
 * Each enqueue adds a list to a deque and posts one run of writeNext to the strand; writeNow runs
 * the same step on the caller's thread until the deque is empty, then saves its own list.
 */
#include "MailStore/core/AccountFileQueue.h"

#include <asio/post.hpp>

#include "Platform/Logger.h"

namespace corvane {

AccountFileQueue::AccountFileQueue(const asio::any_io_executor& executor, std::filesystem::path directory)
    : strand_(asio::make_strand(executor)), store_(directory) {}

bool AccountFileQueue::writeNext() {
    // Held across the save as well as the pop. Otherwise writeNow could find the deque empty while
    // an older list was still being written, and that list could land last.
    std::lock_guard guard(mutex_);
    if (pending_.empty()) return false;
    auto accounts = std::move(pending_.front());
    pending_.pop_front();
    if (auto saved = store_.save(accounts); !saved)
        Logger("storage").error("Corvane: couldn't save accounts: " + saved.error().description);
    // True even after a failed save, so draining goes on to the next list.
    return true;
}

void AccountFileQueue::enqueue(std::vector<MailAccount> accounts) {
    {
        std::lock_guard guard(mutex_);
        pending_.push_back(std::move(accounts));
    }
    // After enqueue(A), enqueue(B) and writeNow(C) the file may have been written entirely by
    // writeNow; the posted runs then find nothing and return.
    asio::post(strand_, [self = shared_from_this()] { self->writeNext(); });
}

std::expected<void, FileError> AccountFileQueue::writeNow(const std::vector<MailAccount>& accounts) {
    while (writeNext()) {
    }
    std::lock_guard guard(mutex_);
    return store_.save(accounts);
}

void AccountFileQueue::afterPending(std::function<void()> then) { asio::post(strand_, std::move(then)); }

}  // namespace corvane
