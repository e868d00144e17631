#pragma once
// The app-wide face of the link to the notch app Pellory: it owns the one link, carries the link's
// events, losses and state changes over to the main executor in the order the link produced them,
// keeps the notch app's last known state for the code settings, and records in the defaults that
// the two apps were paired at least once. Used on the main executor.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <asio/any_io_executor.hpp>

#include "Codes/BridgeMessage.h"
#include "MailStore/core/NotchBridgeLink.h"

namespace corvane {

class DefaultsDomain;

class NotchBridge {
public:
    static constexpr std::string_view pairedOnceKey = "notchBridgePairedOnce";
    // Where the notch app is installed: the only program the link accepts at its other end.
    static constexpr std::string_view notchAppExecutable = "/usr/bin/pellory";

    NotchBridge(asio::any_io_executor main, std::shared_ptr<DefaultsDomain> defaults, NotchBridgeLink::Setup setup);
    ~NotchBridge();
    NotchBridge(const NotchBridge&) = delete;
    NotchBridge& operator=(const NotchBridge&) = delete;

    // The link of this system: the socket in the runtime folder, the installed notch app.
    static NotchBridgeLink::Setup systemSetup();

    // Set by the code centre; no-ops until then. Called on the main executor.
    std::function<void(const std::string& id, BridgeEvent event)> onEvent = [](const std::string&, BridgeEvent) {};
    std::function<void(const std::vector<std::string>& ids)> onLost = [](const std::vector<std::string>&) {};

    // `completion` runs on the main executor, with true when the whole message was delivered.
    void send(BridgeMessage message, std::function<void(bool delivered)> completion);
    NotchBridgeLink& link() { return *link_; }

    // The notch app's last known state: none at first and once the connection ended.
    std::optional<BridgeState> state() const { return state_; }
    void setState(std::optional<BridgeState> state) { state_ = state; }
    // A process of this user runs the notch app.
    bool notchAppRunning() const;

private:
    void post(std::function<void()> work);

    asio::any_io_executor main_;
    std::shared_ptr<DefaultsDomain> defaults_;
    std::filesystem::path executable_;
    std::optional<BridgeState> state_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::unique_ptr<NotchBridgeLink> link_;
};

}  // namespace corvane
