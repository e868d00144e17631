#pragma once
// The app's MailStore for benchmarks against the harness's server: the accounts saved in a
// support folder under `root`, every password the harness's, the sessions and message stores on
// `background` as in the app, and no sleep watch; and its main loop run handler by handler.
#include <asio/any_io_executor.hpp>
#include <asio/io_context.hpp>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Accounts/AccountStore.h"
#include "MailStore/core/AppEnvironment.h"
#include "MailStore/core/MailStore.h"
#include "Platform/DefaultsDomain.h"
#include "PresetKeychain.h"

namespace corvane::bench {

inline std::shared_ptr<MailStore> makeAppStore(const std::filesystem::path& root, const std::vector<MailAccount>& accounts,
                                               const std::string& password, const asio::any_io_executor& main,
                                               const asio::any_io_executor& background) {
    std::filesystem::create_directories(root / "support");
    if (!AccountStore(root / "support").save(accounts)) throw std::runtime_error("could not save the accounts");
    AppEnvironmentOptions options;
    options.supportDirectory = root / "support";
    options.defaults = std::make_shared<DefaultsDomain>(root / "Defaults.json");
    options.keychain = std::make_shared<PresetKeychain>(password);
    options.watchSleep = false;
    return MailStore::create(appEnvironment(main, background, options));
}

// Runs `main` one handler at a time until `done` holds; throws naming `what` after `limit`.
inline void runStoreUntil(asio::io_context& main, const std::function<bool()>& done, const char* what,
                          std::chrono::seconds limit = std::chrono::seconds(300)) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) throw std::runtime_error(std::string("the store never ") + what);
        main.restart();
        main.run_one_for(std::chrono::milliseconds(50));
    }
}

}  // namespace corvane::bench
