#include "MailStore/core/StoreSession.h"

namespace corvane {

// Sessions without a connection of their own to manage have nothing to close.
asio::awaitable<bool> StoreSession::closeIfIdle(Date, double) { co_return false; }

asio::awaitable<void> StoreSession::networkDidChange() { co_return; }

std::optional<asio::any_io_executor> StoreSession::executor() const { return std::nullopt; }

void StoreSession::setStallHandler(StallHandler) {}

}  // namespace corvane
