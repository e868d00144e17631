#pragma once
// Whether the machine is online and when it moved to another network, for the store: each path
// report (online, and a signature of its interfaces and gateways) is taken on the main executor;
// the first is passed on at once, later ones only once they have held for 2 s, and then only when
// they matter: back online or on another network while online reports (true, true), going
// offline (false, false).
#include <asio/any_io_executor.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "MailStore/core/StoreTask.h"

namespace corvane {

class Clock;

class NetworkMonitor : public std::enable_shared_from_this<NetworkMonitor> {
public:
    // Calls back with (online, signature) on any thread until the token is released.
    using PathSource =
        std::function<std::shared_ptr<void>(std::function<void(bool online, std::string signature)>)>;

    NetworkMonitor(asio::any_io_executor main, std::shared_ptr<Clock> clock);
    ~NetworkMonitor();

    // (online, changed), on the main executor.
    std::function<void(bool online, bool changed)> onChange;

    void start(const PathSource& source);
    // One path report, on the main executor.
    void pathUpdated(bool online, std::string signature);

private:
    void commit();

    asio::any_io_executor main_;
    std::shared_ptr<Clock> clock_;
    std::shared_ptr<void> token_;
    std::optional<std::pair<bool, std::string>> pending_;
    std::optional<std::pair<bool, std::string>> committed_;
    std::optional<TaskHandle> debounce_;
};

}  // namespace corvane
