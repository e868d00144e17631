/*
 * Builds the set of objects and factories the mail store runs on, taking each replaceable part
 * from the options or else creating the standard one. Clock, defaults and keychain are created
 * right away, while sessions, watchers and monitors come from stored functions that run later.
 * Those functions capture by value, because they outlive the parameters and locals here.
 */
#include "MailStore/core/AppEnvironment.h"

#include <random>

#include "Accounts/AccountStore.h"
#include "MailStore/core/LibraryKeychain.h"
#include "MailStore/core/LibraryStoreSession.h"
#include "MailStore/core/LibraryStoreWatcher.h"
#include "Platform/DefaultsDomain.h"
#include "Platform/LogindSleepMonitor.h"
#include "Platform/NetlinkPathMonitor.h"
#include "Protocols/EventLoopMailTransport.h"
#include "SignIn/Keychain.h"
#include "Support/Clock.h"

namespace corvane {

MailStoreEnvironment appEnvironment(const asio::any_io_executor& main, const asio::any_io_executor& background,
                                    AppEnvironmentOptions options) {
    MailStoreEnvironment env;
    env.main = main;
    env.background = background;
    env.clock = std::make_shared<SystemClock>();
    env.supportDirectory =
        options.supportDirectory.empty() ? AccountStore::defaultDirectory() : options.supportDirectory;
    env.defaults = options.defaults ? options.defaults : std::make_shared<DefaultsDomain>(DefaultsDomain::defaultURL(),
                                                                                       DefaultsDomain::mainThreadLockWait);
    env.keychain = options.keychain ? options.keychain
                                    : std::make_shared<LibraryKeychain>(
                                          std::make_shared<Keychain>(makeSecretServiceKeychainBackend()));
    // Settled once, so sessions and watchers share the same choice of transport.
    TransportFactory transport = options.transportFactory ? options.transportFactory : defaultTransportFactory;
    env.makeSession = [background, transport](const MailAccount& account, CredentialProvider credentials) {
        return LibraryStoreSession::make(background, account, std::move(credentials), transport);
    };
    // A separate pointer to capture: the watcher factory then owns the clock itself and does not
    // depend on env, which is returned to the caller.
    auto clock = env.clock;
    // Unlike a session, a watcher gets both executors, background first and then main; the two
    // have the same type, so swapping them would still compile.
    env.makeWatcher = [background, main, transport, clock](const MailAccount& account, const std::string& mailbox,
                                                           CredentialProvider credentials,
                                                           StoreWatcher::Callbacks callbacks) {
        return LibraryStoreWatcher::make(background, main, account, mailbox, std::move(credentials), transport, clock,
                                         std::move(callbacks));
    };
    // When this is off, observeSleep is not assigned here, so whoever uses it has to check it
    // first.
    if (options.watchSleep) {
        env.observeSleep = [](std::function<void(bool)> handler) -> std::shared_ptr<void> {
            auto monitor = std::make_shared<LogindSleepMonitor>();
            monitor->start(std::move(handler));
            // The monitor is handed back as an opaque shared_ptr<void>, which still destroys it as
            // the right type. The caller must keep it: it is the handle that holds the monitor
            // alive.
            return monitor;
        };
    }
    env.observeNetworkPath = [](std::function<void(bool, std::string)> handler) -> std::shared_ptr<void> {
        auto monitor = std::make_shared<NetlinkPathMonitor>();
        monitor->watch([handler = std::move(handler)](bool online, const std::string& signature) {
            handler(online, signature);
        });
        return monitor;
    };
    // Shared, so copies of the random function advance one sequence instead of repeating each
    // other's numbers. The generator has no lock, so calls must not overlap. Results run from 0.0
    // up to but not including 1.0.
    auto generator = std::make_shared<std::mt19937_64>(std::random_device{}());
    env.random = [generator] { return std::uniform_real_distribution<double>(0.0, 1.0)(*generator); };
    return env;
}

}  // namespace corvane
