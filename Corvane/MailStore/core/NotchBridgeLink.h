#pragma once
// The app's side of the link to the notch app Pellory: a client of the Unix stream socket the
// notch app listens on. It connects only when there is something to do, accepts the listener only
// when it runs as the same user and is the pinned program, greets it, sends codes and sign-in
// links, takes back ones that are no longer live, follows the notch app's events and status, and
// closes the connection when nothing has been live for the idle time. Everything runs on the
// link's own thread, in the order it was asked for; the callbacks are called there too.
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/steady_timer.hpp>

#include "Codes/BridgeMessage.h"

namespace corvane {

class NotchBridgeLink {
public:
    struct Setup {
        // Where the notch app listens; none: it never can.
        std::optional<std::filesystem::path> socket;
        // The only program accepted at the other end (its /proc/<pid>/exe).
        std::filesystem::path peerExecutable;
        std::optional<std::string> appVersion;
        std::chrono::milliseconds connectDeadline{300};
        std::chrono::milliseconds writeDeadline{1000};
        std::chrono::milliseconds idleClose{30000};
    };
    using Completion = std::function<void(bool delivered)>;

    // Set once by the owner before first use; called on the link's thread.
    std::function<void(const std::string& id, BridgeEvent event)> onEvent = [](const std::string&, BridgeEvent) {};
    std::function<void(std::optional<BridgeState> state)> onState = [](std::optional<BridgeState>) {};
    std::function<void(const std::vector<std::string>& ids)> onLost = [](const std::vector<std::string>&) {};

    explicit NotchBridgeLink(Setup setup);
    // Closes the connection and ends the link's thread; no callback runs after.
    ~NotchBridgeLink();
    NotchBridgeLink(const NotchBridgeLink&) = delete;
    NotchBridgeLink& operator=(const NotchBridgeLink&) = delete;

    // Sends a code, a link (which then counts as live) or any other message; `completion` gets
    // true once the whole frame was written. Nothing is sent unless the notch app is paired.
    void send(BridgeMessage message, Completion completion);
    // Takes a delivered code or link back; nothing for an id that isn't live.
    void revoke(std::string id);
    // Connects when not connected (learning the notch app's state), then lets the idle rule close.
    void connectNow();

    // $XDG_RUNTIME_DIR/Pellory/bridge.sock, none without a runtime folder.
    static std::optional<std::filesystem::path> defaultSocket();
    // A process of this user runs `executable`.
    static bool peerRunning(const std::filesystem::path& executable);

private:
    struct Connection;

    bool ensureConnected();
    bool write(Connection& connection, const BridgeMessage& message);
    void startReading(const std::shared_ptr<Connection>& connection);
    void handle(const BridgeMessage& message);
    void drop();
    void armIdleClose();
    void takeAllLive();

    Setup setup_;
    asio::io_context io_;
    asio::executor_work_guard<asio::io_context::executor_type> work_;
    asio::steady_timer idleTimer_;
    std::shared_ptr<Connection> connection_;
    std::optional<BridgeState> serverState_;
    std::set<std::string> live_;
    std::thread thread_;
};

}  // namespace corvane
