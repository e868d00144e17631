// The app's store and a running Corvane_Helper on one outbox, against Postfix and Dovecot in real
// time: while the store owns the outbox it sends and the helper stays out; once the store lets
// the outbox go, what it queues is sent by the helper. Every item reaches bob once and is filed in
// alice's Sent once, whoever sent it.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <asio/io_context.hpp>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <string_view>
#include <thread>

#include "Accounts/LocalJSONStore.h"
#include "Accounts/OwnerLock.h"
#include "MailStore/core/AppEnvironment.h"
#include "MailStore/core/MailStore.h"
#include "MailStore/tests/StoreHarness.h"
#include "MailStore/tests/server/MessageCopies.h"
#include "Platform/DefaultsDomain.h"
#include "SignIn/Keychain.h"
#include "Sync/tests/server/AccountSessionOpsServerSupport.h"
#include "Triage/OutboxStore.h"
#include "Triage/ScreenerDecision.h"
#include "desktop/DesktopEnv.h"

extern char** environ;

#ifdef CORVANE_HELPER_PROGRAM

namespace corvane {
namespace {

using namespace opstest;
using namespace std::chrono_literals;

class HelperProgram {
public:
    HelperProgram() { start(); }
    void start() {
        char* argv[] = {const_cast<char*>(CORVANE_HELPER_PROGRAM), nullptr};
        if (::posix_spawn(&pid_, CORVANE_HELPER_PROGRAM, nullptr, nullptr, argv, environ) != 0) pid_ = -1;
    }
    ~HelperProgram() { kill(); }
    void kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
};

class MailStoreWithHelper : public ::testing::Test {
protected:
    MailStoreWithHelper() {
        root = std::filesystem::temp_directory_path() / ("corvane-with-helper-" + Uuid::random().string());
        // Where the helper finds the support folder and the defaults.
        ::setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
        std::filesystem::create_directories(support());
    }
    ~MailStoreWithHelper() override {
        store.reset();
        context.restart();
        context.run_for(std::chrono::milliseconds(200));
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    std::filesystem::path support() const { return root / "data" / "Corvane"; }

    bool runUntil(const std::function<bool()>& done, std::chrono::seconds limit) {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            context.restart();
            context.run_for(std::chrono::milliseconds(50));
        }
        return true;
    }
    std::size_t copies(const std::string& user, const std::string& mailbox, const std::string& messageID) {
        return messageCopies(user, mailbox, messageID);
    }
    std::string queue(const std::string& subject, const std::string& cc = "") {
        ComposeDraft draft;
        draft.id = Uuid::random();
        draft.accountID = alice.id;
        draft.to = harness().user("bob").address;
        draft.cc = cc;
        draft.subject = subject;
        draft.body = "Sent by whoever owns the outbox.";
        draft.messageID = "<" + Uuid::random().string() + "@corvane.test>";
        EXPECT_TRUE(store->enqueueSend(draft, {}));
        return *draft.messageID;
    }

    // The app's store on `io`, with alice's password in its keychain.
    std::shared_ptr<MailStore> storeIn(asio::io_context& io, std::shared_ptr<OwnerLock> lock,
                                       std::shared_ptr<DefaultsDomain> defaults) {
        auto keychain = std::make_shared<testing::FakeKeychain>();
        keychain->items[alice.id.string()] = KeychainPort::Found{harness().alice().password};
        AppEnvironmentOptions options;
        options.supportDirectory = support();
        options.defaults = std::move(defaults);
        options.keychain = keychain;
        options.watchSleep = false;
        auto env = appEnvironment(io.get_executor(), io.get_executor(), options);
        env.ownerLock = std::move(lock);
        return MailStore::create(std::move(env));
    }
    static std::vector<OutboxItem> onDisk(const OutboxStore& file) {
        return file.loadChecked().value().value_or(Outbox{}).items;
    }
    static bool sendingOnDisk(const OutboxStore& file) {
        return std::ranges::any_of(onDisk(file), &OutboxItem::isSending);
    }
    // The store takes the outbox over from an owner killed mid-send: the item left sending fails
    // with the interruption note that names the owner, and the rest go out.
    void takeOverAfterKill(const OutboxStore& file, OwnerLock& lock, const std::string& interruptedID,
                           std::string_view reason) {
        ASSERT_TRUE(lock.tryLock());
        EXPECT_EQ(file.failInterruptedSends(), 1u);
        store->restartOutboxTask();
        ASSERT_TRUE(runUntil(
            [&] {
                const auto items = onDisk(file);
                return items.size() == 1 && std::holds_alternative<OutboxItem::Failed>(items[0].status);
            },
            60s));
        const auto failed = onDisk(file).at(0);
        EXPECT_EQ(failed.messageID, interruptedID);
        EXPECT_EQ(std::get<OutboxItem::Failed>(failed.status).reason, reason);
    }
    // Each message reached bob once and is filed in alice's Sent once; the interrupted one may or
    // may not have gone out, never twice.
    void expectDeliveredOnce(const std::vector<std::string>& ids, const std::string& interruptedID) {
        // LMTP delivers a moment after the SMTP reply.
        std::this_thread::sleep_for(3s);
        for (const auto& id : ids) {
            if (id == interruptedID) {
                EXPECT_LE(copies("bob", "INBOX", id), 1u) << "it may or may not have gone out, never twice";
                continue;
            }
            EXPECT_EQ(copies("bob", "INBOX", id), 1u) << id;
            EXPECT_EQ(copies("alice", "Sent", id), 1u) << id;
        }
    }

    std::filesystem::path root;
    asio::io_context context;
    std::shared_ptr<MailStore> store;
    MailAccount alice = harnessAccount("alice");
};

TEST_F(MailStoreWithHelper, EachDueItemIsDeliveredOnceByWhicheverProcessOwnsTheOutbox) {
    const auto desktop = fixtures::DesktopEnv::load();
    desktop.useBus();
    ASSERT_TRUE(AccountStore(support()).save({alice}));
    auto defaults = std::make_shared<DefaultsDomain>(root / "config" / "Corvane" / "Defaults.json");
    ASSERT_TRUE(defaults->set("backgroundHelperEnabled", true));
    // The helper reads the password from the keyring; the store from its own keychain port.
    Keychain keychain(makeSecretServiceKeychainBackend());
    std::promise<bool> stored;
    keychain.setPassword(harness().alice().password, alice.id.string(), alice.email,
                         [&stored](std::expected<void, Keychain::KeychainError> done) { stored.set_value(done.has_value()); });
    ASSERT_TRUE(stored.get_future().get());

    auto lock = std::make_shared<OwnerLock>(support() / "Outbox" / "owner.lock");
    ASSERT_TRUE(lock->tryLock());
    store = storeIn(context, lock, defaults);
    ASSERT_TRUE(runUntil([&] { return store->selectedMailbox().has_value(); }, 30s));
    store->checkForNewMail();
    ASSERT_TRUE(runUntil([&] { return store->specialMailbox(SpecialUse::sent, alice.id).has_value(); }, 30s));
    store->setUndoSeconds(0);

    HelperProgram helper;
    ASSERT_GT(helper.pid(), 0);

    // The store owns the outbox: it sends, the helper's passes stand aside.
    std::vector<std::string> byStore{queue(uniqueName("From the app")), queue(uniqueName("From the app"))};
    ASSERT_TRUE(runUntil([&] { return store->books().outbox.items.empty(); }, 60s));

    // The store lets the outbox go (as when another process took it at start): it only queues,
    // shows why the items wait, and the helper's next pass sends them. Both write the Screener
    // book meanwhile: the store a decision, the helper the people its sends went to.
    lock->unlock();
    const std::string carol = harness().carol().address;
    std::vector<std::string> byHelper{queue(uniqueName("Left to the helper"), carol),
                                      queue(uniqueName("Left to the helper"), carol)};
    store->decideScreener(ScreenerDecision::blocked, MailAddress(std::nullopt, "spam@example.net"));
    ASSERT_TRUE(runUntil(
        [&] {
            return !store->books().outbox.items.empty() &&
                   store->books().outbox.items[0].retryNote == "Waiting for Corvane's background helper to send it.";
        },
        30s));
    ASSERT_TRUE(runUntil(
        [&] {
            const auto file = OutboxStore(support() / "Outbox" / "outbox.json", *lock, context.get_executor())
                                  .loadChecked()
                                  .value();
            return file && file->items.empty();
        },
        120s))
        << "the helper's pass sends what the store queued";
    const LocalJSONStore<ScreenerBook> screenerFile(support() / "Screener.json", context.get_executor());
    const auto carolKnown = [&](const ScreenerBook& book) {
        return std::ranges::any_of(book.known, [&](const std::string& known) {
            return std::ranges::equal(known, carol,
                                      [](char a, char b) { return std::tolower(a) == std::tolower(b); });
        });
    };
    ASSERT_TRUE(runUntil([&] { return screenerFile.load().transform(carolKnown).value_or(false); }, 10s));
    EXPECT_EQ(screenerFile.load()->decisions.at("spam@example.net"), ScreenerDecision::blocked);
    // The store's next decision reads the file again: the helper's addition comes with it.
    store->decideScreener(ScreenerDecision::allowed, MailAddress(std::nullopt, "friend@example.net"));
    ASSERT_TRUE(runUntil([&] { return carolKnown(store->books().screenerBook); }, 10s));
    const auto both = screenerFile.load();
    ASSERT_TRUE(both);
    EXPECT_TRUE(carolKnown(*both));
    EXPECT_EQ(both->decisions.at("spam@example.net"), ScreenerDecision::blocked);
    EXPECT_EQ(both->decisions.at("friend@example.net"), ScreenerDecision::allowed);

    // A helper killed in the middle of a send: the store takes the outbox over (the app's start
    // fails what a dead owner left sending) and sends the rest; the interrupted item waits for
    // the user and is never sent again by itself.
    helper.kill();
    std::vector<std::string> afterKill{queue(uniqueName("Killed")), queue(uniqueName("Killed")),
                                       queue(uniqueName("Killed"))};
    const OutboxStore file(support() / "Outbox" / "outbox.json", *lock, context.get_executor());
    ASSERT_TRUE(runUntil([&] { return onDisk(file).size() == 3; }, 10s));
    helper.start();
    const auto until = std::chrono::steady_clock::now() + 90s;
    while (!sendingOnDisk(file) && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(2ms);
    helper.kill();
    const auto left = onDisk(file);
    const auto interrupted = std::ranges::find_if(left, &OutboxItem::isSending);
    ASSERT_NE(interrupted, left.end()) << "the helper was killed while it was sending";
    const std::string interruptedID = interrupted->messageID;
    takeOverAfterKill(file, *lock, interruptedID, Outbox::kHelperInterruptedReason);

    for (const auto& ids : {byStore, byHelper, afterKill}) expectDeliveredOnce(ids, interruptedID);
}

// The app killed in the middle of a send: its store runs in a child process that owns the outbox
// and sends three due items; the child is killed while the file shows one being sent. The next
// owner (here a store in this process, as the app at its next start) fails that item with the
// interruption note and sends the rest: nothing goes out twice, and nothing due is left unsent.
TEST_F(MailStoreWithHelper, AnAppKilledMidSendLeavesOneItemToCheckAndTheNextOwnerSendsTheRest) {
    const auto desktop = fixtures::DesktopEnv::load();
    desktop.useBus();
    ASSERT_TRUE(AccountStore(support()).save({alice}));
    auto defaults = std::make_shared<DefaultsDomain>(root / "config" / "Corvane" / "Defaults.json");
    std::vector<std::string> ids;
    for (int i = 0; i < 3; ++i) ids.push_back("<" + Uuid::random().string() + "@corvane.test>");

    const pid_t app = ::fork();
    ASSERT_GE(app, 0);
    if (app == 0) {
        // The app: owns the outbox, learns its folders, then sends the three items at once.
        asio::io_context io;
        auto lock = std::make_shared<OwnerLock>(support() / "Outbox" / "owner.lock");
        if (!lock->tryLock()) ::_exit(2);
        auto child = storeIn(io, lock, defaults);
        const auto runFor = [&](const std::function<bool()>& done) {
            for (int round = 0; round < 600 && !done(); ++round) {
                io.restart();
                io.run_for(std::chrono::milliseconds(50));
            }
            return done();
        };
        if (!runFor([&] { return child->selectedMailbox().has_value(); })) ::_exit(3);
        child->checkForNewMail();
        if (!runFor([&] { return child->specialMailbox(SpecialUse::sent, alice.id).has_value(); }))
            ::_exit(4);
        child->setUndoSeconds(0);
        for (const auto& id : ids) {
            ComposeDraft draft;
            draft.id = Uuid::random();
            draft.accountID = alice.id;
            draft.to = harness().user("bob").address;
            draft.subject = "Killed app " + id;
            draft.body = "Sent by the app until it was killed.";
            draft.messageID = id;
            if (!child->enqueueSend(draft, {})) ::_exit(5);
        }
        runFor([] { return false; });
        ::_exit(0);
    }

    const auto lock = std::make_shared<OwnerLock>(support() / "Outbox" / "owner.lock");
    const OutboxStore file(support() / "Outbox" / "outbox.json", *lock, context.get_executor());
    const auto until = std::chrono::steady_clock::now() + 90s;
    int status = 0;
    while (!sendingOnDisk(file) && std::chrono::steady_clock::now() < until &&
           ::waitpid(app, &status, WNOHANG) == 0)
        std::this_thread::sleep_for(1ms);
    ::kill(app, SIGKILL);
    ::waitpid(app, nullptr, 0);
    const auto left = onDisk(file);
    const auto interrupted = std::ranges::find_if(left, &OutboxItem::isSending);
    ASSERT_NE(interrupted, left.end())
        << "the app was killed while it was sending (its status: " << status << ")";
    const std::string interruptedID = interrupted->messageID;

    // The next start: the store learns its folders first, then takes the outbox, which fails
    // what the dead owner left sending, and sends what is still due.
    store = storeIn(context, lock, defaults);
    ASSERT_TRUE(runUntil([&] { return store->selectedMailbox().has_value(); }, 30s));
    store->checkForNewMail();
    ASSERT_TRUE(runUntil([&] { return store->specialMailbox(SpecialUse::sent, alice.id).has_value(); }, 30s));
    takeOverAfterKill(file, *lock, interruptedID, Outbox::kInterruptedReason);
    expectDeliveredOnce(ids, interruptedID);
}

}  // namespace
}  // namespace corvane

#endif
