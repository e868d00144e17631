#pragma once
// The store's environment as the app runs it: AccountSession and MailboxWatcher behind the
// session and watcher ports, the desktop keyring, logind's sleep signal, the system clock and the
// app's support folder and defaults. The caller gives the main executor (the Qt event loop's in
// the app) and the executor of the library's work.
#include <asio/any_io_executor.hpp>

#include <filesystem>
#include <memory>

#include "MailStore/core/MailStoreEnvironment.h"
#include "Protocols/MailTransport.h"

namespace corvane {

class KeychainPort;

struct AppEnvironmentOptions {
    std::filesystem::path supportDirectory;         // empty: the account store's default folder
    std::shared_ptr<DefaultsDomain> defaults;       // empty: the user's defaults domain
    std::shared_ptr<KeychainPort> keychain;         // empty: the desktop keyring
    TransportFactory transportFactory;              // empty: the standard TLS transport
    bool watchSleep = true;
};

MailStoreEnvironment appEnvironment(const asio::any_io_executor& main, const asio::any_io_executor& background,
                                    AppEnvironmentOptions options = {});

}  // namespace corvane
