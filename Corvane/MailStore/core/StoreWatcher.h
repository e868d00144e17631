#pragma once
// The store's view of one IDLE watcher (a MailboxWatcher in the app): started after a delay,
// stopped without waiting. Its reports reach the store through the callbacks given when it is
// made, always on the store's main executor.
#include <functional>
#include <optional>

#include "SignIn/SyncFailureKind.h"
#include "Sync/MailboxWatcher.h"

namespace corvane {

class StoreWatcher {
public:
    struct Callbacks {
        std::function<void(MailboxWatcher::State)> onState;
        std::function<void()> onChange;
        std::function<void()> onFlagsChange;
    };

    virtual ~StoreWatcher() = default;
    // Does nothing while the watch is already running.
    virtual void start(double delaySeconds) = 0;
    virtual void stop() = 0;
    virtual std::optional<SyncFailureKind> lastFailureKind() const = 0;
};

}  // namespace corvane
