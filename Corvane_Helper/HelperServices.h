#pragma once
// What the helper's engine is given by its process: the folders it shares with the app, its
// clock, the executor of the library's sessions and the desktop services. The process fills it
// with the real ones; tests with private folders, a virtual clock and recorders.
#include <asio/any_io_executor.hpp>
#include <asio/awaitable.hpp>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Protocols/MailTransport.h"
#include "SignIn/OAuthConfiguration.h"
#include "SignIn/OAuthTokenManager.h"

namespace corvane {

class Clock;
class DefaultsDomain;
class NetworkPathMonitor;
class NotificationCenter;
class URLOpener;

struct HelperServices {
    // The account secrets as the keyring holds them, by account id text. A read gives nothing
    // when there is no item or the keyring could not be read (the helper treats both alike); a
    // write reports whether the keyring took it. Both resume the caller on its own executor.
    using ReadSecret = std::function<asio::awaitable<std::optional<std::string>>(std::string account)>;
    using WriteSecret =
        std::function<asio::awaitable<bool>(std::string secret, std::string account, std::string email)>;

    // The support folder the app uses (accounts.json, Outbox/, FollowUps.json, Screener.json,
    // Snoozes/, Cache/).
    std::filesystem::path supportDirectory;
    // The app's settings; the helper only reads them.
    std::shared_ptr<DefaultsDomain> defaults;
    std::shared_ptr<Clock> clock;
    // Where sessions and the token manager run; their results come back to the main executor.
    asio::any_io_executor libraryExecutor;
    TransportFactory transportFactory;
    std::shared_ptr<NotificationCenter> notifications;
    std::shared_ptr<URLOpener> urlOpener;
    // Absent: the network counts as up all the time.
    std::shared_ptr<NetworkPathMonitor> pathMonitor;
    ReadSecret readSecret;
    WriteSecret writeSecret;
    // This build's Microsoft sign-in; absent when it has no usable client id.
    std::optional<OAuthConfiguration> microsoft;
    // The token endpoint's HTTP exchange.
    OAuthTokenManager::Send sendTokenRequest;
    // Ends the process in an orderly way (the helper's way of quitting when switched off).
    std::function<void()> terminate;
};

}  // namespace corvane
