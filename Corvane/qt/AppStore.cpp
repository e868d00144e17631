/*
 * Builds the mail store and its Qt wrapper together on the first call of object(), with the Qt
 * thread as main executor and a pool of two threads for background work. Later calls return the
 * same wrapper.
 */
#include "qt/AppStore.h"

#include <asio/thread_pool.hpp>

#include "core/AppEnvironment.h"
#include "core/DirectSyncHookup.h"
#include "core/MailStore.h"
#include "qt/AppSystemHookup.h"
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
    // The order matters: the wrapper goes before the store it was given, and join() then waits for
    // pool work while the main context still exists to receive its results.
    object_.reset();
    parts_->store.reset();
    parts_->background.join();
}

StoreObject& AppStore::object() {
    if (object_) return *object_;
    AppEnvironmentOptions options;
    options.defaults = options_.defaults;
    auto environment = appEnvironment(parts_->main.get_executor(), parts_->background.get_executor(), options);
    // Until the app's sync scheduler lands, requests run straight through the accounts' sessions.
    environment.sync = std::make_shared<DirectSyncHookup>();
    auto system = std::make_shared<AppSystemHookup>();
    system->onBadge = options_.onBadge;
    if (options_.noticesServed) system->noticesServed = options_.noticesServed;
    environment.system = system;
    parts_->store = MailStore::create(std::move(environment));
    object_ = std::make_unique<StoreObject>(parts_->store);
    return *object_;
}

void AppStore::finishBeforeQuit(std::function<void()> done) {
    // If object() was never called there is nothing to flush, so done runs at once, inside this
    // call.
    if (!parts_->store) return done();
    parts_->store->flushAccountWrites(std::move(done));
}

}  // namespace corvane
