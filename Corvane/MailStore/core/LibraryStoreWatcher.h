#pragma once
// The store's watcher port over the library's MailboxWatcher: reports hop from the watcher's
// strand to the store's main executor; start and stop are fire-and-forget.
#include <asio/any_io_executor.hpp>

#include <memory>

#include "MailStore/core/StoreWatcher.h"
#include "Protocols/MailTransport.h"
#include "SignIn/CredentialProvider.h"

namespace corvane {

class Clock;

class LibraryStoreWatcher final : public StoreWatcher {
public:
    // A watcher of `mailbox` on `executor` (IDLE renewed every 600 s, retries spread by 20 %, the
    // process-wide connection gate) reporting on `main`.
    static std::shared_ptr<StoreWatcher> make(const asio::any_io_executor& executor, const asio::any_io_executor& main,
                                              const MailAccount& account, const std::string& mailbox,
                                              CredentialProvider credentials, TransportFactory transportFactory,
                                              std::shared_ptr<Clock> clock, Callbacks callbacks);
    explicit LibraryStoreWatcher(std::shared_ptr<MailboxWatcher> watcher, asio::any_io_executor executor);

    void start(double delaySeconds) override;
    void stop() override;
    std::optional<SyncFailureKind> lastFailureKind() const override;

private:
    std::shared_ptr<MailboxWatcher> watcher_;
    asio::any_io_executor executor_;
};

}  // namespace corvane
