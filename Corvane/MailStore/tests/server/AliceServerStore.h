#pragma once
// A store of alice's account on the harness's Dovecot and Postfix, its own clock virtual (the undo
// window, send-later dates) while the servers answer in real time, in a support folder of its own.
#include <gtest/gtest.h>

#include <asio/io_context.hpp>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Accounts/OwnerLock.h"
#include "MailStore/core/AppEnvironment.h"
#include "MailStore/core/MailStore.h"
#include "MailStore/tests/StoreHarness.h"
#include "MailStore/tests/server/RunLoopUntil.h"
#include "Support/Clock.h"
#include "Sync/tests/server/AccountSessionOpsServerSupport.h"

namespace corvane::opstest {

class AliceServerStore : public ::testing::Test {
protected:
    explicit AliceServerStore(const std::string& name) {
        root = std::filesystem::temp_directory_path() / ("corvane-" + name + "-" + Uuid::random().string());
        std::filesystem::create_directories(root / "support");
    }
    ~AliceServerStore() override {
        store.reset();
        context.restart();
        context.run_for(std::chrono::milliseconds(200));
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    // Starts the store signed in as alice; returns once it knows her folder of `ready`.
    void startAsAlice(SpecialUse ready) {
        alice = harnessAccount("alice");
        startSignedIn({{alice, "alice"}},
                      [this, ready] { return store->specialMailbox(ready, alice.id).has_value(); });
    }

    // Starts the store signed in to these harness users' accounts; returns once `ready` holds.
    void startSignedIn(const std::vector<std::pair<MailAccount, std::string>>& accounts,
                       const std::function<bool()>& ready) {
        std::vector<MailAccount> saved;
        for (const auto& [account, user] : accounts) {
            keychain->items[account.id.string()] = KeychainPort::Found{harness().user(user).password};
            saved.push_back(account);
        }
        ASSERT_TRUE(AccountStore(root / "support").save(saved));
        lock = std::make_shared<OwnerLock>(root / "support" / "Outbox" / "owner.lock");
        ASSERT_TRUE(lock->tryLock());
        AppEnvironmentOptions options;
        options.supportDirectory = root / "support";
        options.defaults = std::make_shared<DefaultsDomain>(root / "Defaults.json");
        options.keychain = keychain;
        options.watchSleep = false;
        auto env = appEnvironment(context.get_executor(), context.get_executor(), options);
        env.clock = clock;
        env.ownerLock = lock;
        store = MailStore::create(std::move(env));
        ASSERT_TRUE(runLoopUntil(context, [&] { return store->selectedMailbox().has_value(); }));
        store->checkForNewMail();
        ASSERT_TRUE(runLoopUntil(context, ready));
        store->setUndoSeconds(10);
    }

    std::filesystem::path root;
    std::shared_ptr<testing::FakeKeychain> keychain = std::make_shared<testing::FakeKeychain>();
    asio::io_context context;
    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>(context);
    std::shared_ptr<OwnerLock> lock;
    std::shared_ptr<MailStore> store;
    MailAccount alice;
};

}  // namespace corvane::opstest
