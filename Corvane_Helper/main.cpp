// The background helper's process entry: no window, no tray icon, no menu. It runs one main
// event loop until it is switched off (or sent SIGTERM/SIGINT); the library's sessions run on
// their own pool.
#include <asio/io_context.hpp>
#include <asio/post.hpp>
#include <asio/signal_set.hpp>

#include <csignal>
#include <memory>

#include "Accounts/AccountStore.h"
#include "HelperAppDelegate.h"
#include "KeychainSecrets.h"
#include "Platform/CurlHTTPClient.h"
#include "Platform/DBusNotificationCenter.h"
#include "Platform/DefaultsDomain.h"
#include "Platform/NetlinkPathMonitor.h"
#include "Platform/XdgURLOpener.h"
#include "Protocols/EventLoopMailTransport.h"
#include "SignIn/Keychain.h"
#include "Support/Clock.h"
#include "Support/ExecutorPool.h"

namespace {

corvane::HelperServices platformServices(corvane::ExecutorPool& pool) {
    using namespace corvane;
    HelperServices services;
    services.supportDirectory = AccountStore::defaultDirectory();
    services.defaults = std::make_shared<DefaultsDomain>(DefaultsDomain::defaultURL());
    services.clock = std::make_shared<SystemClock>();
    services.libraryExecutor = pool.executor();
    services.transportFactory = [](std::string host, std::int64_t port, ConnectionSecurity security) {
        return EventLoopMailTransport::connect(std::move(host), port, security);
    };
    services.notifications = std::make_shared<DBusNotificationCenter>("Corvane");
    services.urlOpener = std::make_shared<XdgURLOpener>();
    services.pathMonitor = std::make_shared<NetlinkPathMonitor>();
    auto keychain = std::make_shared<Keychain>(makeSecretServiceKeychainBackend());
    services.readSecret = KeychainSecrets::reader(keychain);
    services.writeSecret = KeychainSecrets::writer(keychain);
    services.microsoft = OAuthConfiguration::bundledMicrosoft();
    services.sendTokenRequest = OAuthTokenManager::sendOver(std::make_shared<CurlHTTPClient>());
    return services;
}

}  // namespace

int main() {
    std::signal(SIGPIPE, SIG_IGN);
    // The pool outlives the main context: work still queued there at the end holds sessions
    // whose strands live in the pool.
    corvane::ExecutorPool pool;
    pool.start();
    asio::io_context mainContext;

    corvane::HelperAppDelegate delegate(mainContext, [&pool] { return platformServices(pool); });
    asio::signal_set stopSignals(mainContext, SIGTERM, SIGINT);
    stopSignals.async_wait([&delegate](const std::error_code& error, int) {
        if (!error) delegate.terminate();
    });
    asio::post(mainContext, [&delegate] { delegate.applicationDidFinishLaunching(); });
    mainContext.run();
    return 0;
}
