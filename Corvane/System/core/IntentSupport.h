#pragma once
// What the intents offered to scripts and the desktop share: reaching the one store of the process
// (waiting for it while the app starts, refusing while the app is locked), the store's refusals as
// intent errors, the messages lookups and searches look at, and how a text matches a message.
#include <asio/any_io_executor.hpp>
#include <asio/awaitable.hpp>

#include <chrono>
#include <expected>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "Accounts/MessageSummary.h"
#include "Support/Uuid.h"
#include "System/core/MailIntentError.h"

namespace corvane {

class MailStore;
struct RouteActionError;

struct IntentSupport {
    using IsLocked = std::function<bool()>;
    // The store is looked for this often, this many times, before "still starting".
    static constexpr std::chrono::milliseconds storeWait{250};
    static constexpr int storeWaits = 40;

    // The store once it exists (no store: notReady, even when locked); appLocked while locked.
    static asio::awaitable<std::expected<std::shared_ptr<MailStore>, MailIntentError>> readyStore(
        asio::any_io_executor main, IsLocked isLocked);
    static MailIntentError failure(const RouteActionError& error);

    // Every account's inbox list, then the loaded list (rows of a virtual source without an
    // account are left out), each message once, newest first.
    static std::vector<std::pair<Uuid, MessageSummary>> messagePool(const MailStore& store);
};

}  // namespace corvane
