#include "qt/AppStore.h"

#include <asio/thread_pool.hpp>

#include <random>

#include "Accounts/AccountStore.h"
#include "SignIn/Keychain.h"
#include "SignIn/SecretServiceKeychainBackend.h"
#include "Support/Clock.h"
#include "core/MailStore.h"
#include "qt/AppSystemHookup.h"
#include "qt/KeychainStorePort.h"
#include "qt/QtMainContext.h"
#include "qt/StoreObject.h"

namespace corvane {

struct AppStore::Parts {
    explicit Parts(QObject* receiver) : main(receiver) {}
    QtMainContext main;
    asio::thread_pool background{2};
    std::shared_ptr<MailStore> store;
};

AppStore::AppStore(QObject* receiver, Options options)
    : parts_(std::make_unique<Parts>(receiver)), options_(std::move(options)) {}

AppStore::~AppStore() {
    object_.reset();
    parts_->store.reset();
    parts_->background.join();
}

StoreObject& AppStore::object() {
    if (object_) return *object_;
    MailStoreEnvironment environment;
    environment.main = parts_->main.get_executor();
    environment.background = parts_->background.get_executor();
    environment.clock = std::make_shared<SystemClock>();
    environment.supportDirectory = AccountStore::defaultDirectory();
    environment.defaults = options_.defaults;
    environment.keychain =
        std::make_shared<KeychainStorePort>(std::make_shared<Keychain>(std::make_shared<SecretServiceKeychainBackend>()));
    environment.random = [generator = std::make_shared<std::mt19937_64>(std::random_device{}())] {
        return std::uniform_real_distribution<double>(0, 1)(*generator);
    };
    auto system = std::make_shared<AppSystemHookup>();
    system->onBadge = options_.onBadge;
    if (options_.noticesServed) system->noticesServed = options_.noticesServed;
    environment.system = system;
    parts_->store = MailStore::create(std::move(environment));
    object_ = std::make_unique<StoreObject>(parts_->store);
    return *object_;
}

void AppStore::finishBeforeQuit(std::function<void()> done) {
    if (!parts_->store) return done();
    parts_->store->flushAccountWrites(std::move(done));
}

}  // namespace corvane
