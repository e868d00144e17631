/*
 * Lays out a private folder tree, builds one helper engine over it and drives that engine step by
 * step from the test's thread. A test seeds accounts, snoozes, outbox and secrets first, then
 * calls tick, which creates the engine on first use and pumps the main context until the pass
 * ends. Notices, opened links, secret reads and termination requests land in members of the
 * harness, where the test reads them back. The stores are opened anew for each read or write, so
 * what a test sees comes from disk and not from the engine's memory. Two small builders supply an
 * account and a due item.
 */
#pragma once
// A helper engine on private folders: a temporary support folder and settings file, a virtual
// clock for "now", an in-memory keyring, and recorders for notices and opened links. The
// sessions run on a small pool in real time; the test's thread runs the main executor.
#include <asio/awaitable.hpp>
#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/io_context.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <exception>
#include <filesystem>
#include <future>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Accounts/AccountStore.h"
#include "Accounts/OwnerLock.h"
#include "Accounts/LocalJSONStore.h"
#include "HelperRunner.h"
#include "KeychainSecrets.h"
#include "MessageList/SnoozeStore.h"
#include "Platform/DefaultsDomain.h"
#include "Platform/NotificationCenter.h"
#include "Platform/URLOpener.h"
#include "Protocols/EventLoopMailTransport.h"
#include "SignIn/InMemoryKeychainBackend.h"
#include "SignIn/Keychain.h"
#include "Support/Clock.h"
#include "Support/ExecutorPool.h"
#include "Support/Uuid.h"
#include "Triage/Outbox.h"
#include "Triage/OutboxStore.h"

namespace corvane::helpertest {

// Each access takes the mutex and added() hands out a copy, so a test can read the list while
// another thread adds to it.
class RecordingNotificationCenter final : public NotificationCenter {
public:
    void requestAuthorization() override {
        std::lock_guard guard(mutex_);
        ++authorizations_;
    }
    void add(const NotificationRequest& request) override {
        std::lock_guard guard(mutex_);
        added_.push_back(request);
    }
    // Withdrawals are dropped: added() keeps listing a notice after its removal was asked for.
    void removeDelivered(const std::vector<std::string>&) override {}
    void setActivationHandler(ActivationHandler handler) override {
        std::lock_guard guard(mutex_);
        handler_ = std::move(handler);
    }

    std::vector<NotificationRequest> added() const {
        std::lock_guard guard(mutex_);
        return added_;
    }
    int authorizations() const {
        std::lock_guard guard(mutex_);
        return authorizations_;
    }
    // Forgets the notices only; the authorization count and the handler stay.
    void clear() {
        std::lock_guard guard(mutex_);
        added_.clear();
    }
    // Activates a notice as the desktop would, from another thread.
    void activate(const std::optional<std::string>& link) {
        ActivationHandler handler;
        {
            std::lock_guard guard(mutex_);
            // Copied under the lock but called after its release, so a handler that comes back
            // into this object does not deadlock on the mutex.
            handler = handler_;
        }
        // The join makes the call synchronous: the handler has returned by the time activate does.
        std::thread([handler, link] { handler(link); }).join();
    }

private:
    mutable std::mutex mutex_;
    std::vector<NotificationRequest> added_;
    int authorizations_ = 0;
    ActivationHandler handler_;
};

class RecordingURLOpener final : public URLOpener {
public:
    bool open(std::string_view url) override {
        opened.emplace_back(url);
        return true;
    }
    std::vector<std::string> opened;
};

// The random UUID in the name keeps tests running at the same time out of each other's folders.
inline std::filesystem::path freshFolder() {
    auto folder = std::filesystem::temp_directory_path() / ("corvane-helper-" + Uuid::random().string());
    std::filesystem::create_directories(folder);
    return folder;
}

// Catches the exception inside the coroutine because asio::detached would discard it. Either `out`
// or `thrown` gets filled, and that is how run() learns of the end.
inline asio::awaitable<void> capture(asio::awaitable<double> operation, std::optional<double>& out,
                                     std::exception_ptr& thrown) {
    try {
        out = co_await std::move(operation);
    } catch (...) {
        thrown = std::current_exception();
    }
}
inline asio::awaitable<void> capture(asio::awaitable<void> operation, std::optional<double>& out,
                                     std::exception_ptr& thrown) {
    try {
        co_await std::move(operation);
        // Just a mark for "finished": a void operation has no number to give, and run() waits for
        // a value.
        out = 0;
    } catch (...) {
        thrown = std::current_exception();
    }
}

class HelperHarness {
public:
    // `root` given: another harness's folder, which this one leaves in place.
    explicit HelperHarness(bool enabled = true, std::optional<std::filesystem::path> root = std::nullopt)
        : root_(root ? *root : freshFolder()), ownsRoot_(!root) {
        pool.start();
        // Set in the body because root_ is declared after this member and is not yet initialised
        // when the members above it are.
        defaults = std::make_shared<DefaultsDomain>(root_ / "config" / "Defaults.json");
        // Otherwise the key is left unset, not written as false; on another harness's folder a
        // value already saved there stays.
        if (enabled) (void)defaults->set("backgroundHelperEnabled", true);
        keychain = std::make_shared<Keychain>(keyring);
    }
    // The order matters: the runner is stopped and released while the context and pool still
    // exist, then the pool's threads are joined, so none of them is still at work when the folder
    // goes.
    ~HelperHarness() {
        if (runner) runner->stop();
        runner.reset();
        pool.stop();
        pool.join();
        if (ownsRoot_) {
            // Taking the error code keeps a failed removal from throwing out of the destructor.
            std::error_code ignored;
            std::filesystem::remove_all(root_, ignored);
        }
    }
    HelperHarness(const HelperHarness&) = delete;
    HelperHarness& operator=(const HelperHarness&) = delete;

    // HelperTestChild spells out the same "Corvane" subfolder for its lock, so the two must change
    // together.
    std::filesystem::path support() const { return root_ / "Corvane"; }
    const std::filesystem::path& root() const { return root_; }

    // The callbacks capture `this`, so a runner built from them must not outlive the harness.
    HelperServices services() {
        HelperServices services;
        services.supportDirectory = support();
        services.defaults = defaults;
        services.clock = clock;
        services.libraryExecutor = pool.executor();
        services.transportFactory = [](std::string host, std::int64_t port, ConnectionSecurity security) {
            return EventLoopMailTransport::connect(std::move(host), port, security);
        };
        services.notifications = notices;
        services.urlOpener = opener;
        // Counted before the lookup, so a read that finds nothing counts too.
        services.readSecret = [this, read = KeychainSecrets::reader(keychain)](std::string account) {
            ++secretReads;
            return read(std::move(account));
        };
        services.writeSecret = KeychainSecrets::writer(keychain);
        // Copied here, like sendTokenRequest below: a test has to set both before the engine is
        // first made.
        services.microsoft = microsoft;
        services.sendTokenRequest = sendTokenRequest;
        // Counts instead of exiting, so the pass still returns: switched off, tick() gives 60 with
        // terminations at 1.
        services.terminate = [this] { ++terminations; };
        return services;
    }

    // A further call puts a new engine on the same folders, clock and keyring, replacing the
    // former one.
    HelperRunner& make() {
        runner = HelperRunner::create(context.get_executor(), services());
        return *runner;
    }
    HelperRunner& engine() { return runner ? *runner : make(); }

    // Runs a coroutine of the engine to its end (sessions answer in real time).
    template <class T>
    std::optional<double> run(asio::awaitable<T> operation) {
        std::optional<double> out;
        std::exception_ptr thrown;
        asio::co_spawn(context, capture(std::move(operation), out, thrown), asio::detached);
        // Real time on purpose: the virtual clock moves only when a test advances it and could not
        // end a hang.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(90);
        while (!out && !thrown && std::chrono::steady_clock::now() < until) {
            // A context that ran out of work stays stopped, and without the restart the next
            // run_for would return at once while a session is still busy on the pool.
            context.restart();
            context.run_for(std::chrono::milliseconds(5));
        }
        if (thrown) std::rethrow_exception(thrown);
        EXPECT_TRUE(out.has_value()) << "the engine did not finish within 90 s";
        return out;
    }
    // The value of any coroutine, run the same way.
    template <class T>
    T value(asio::awaitable<T> operation) {
        // Shared with the coroutine, so the slot lives as long as either side needs it; the
        // optional spares T a default constructor.
        auto out = std::make_shared<std::optional<T>>();
        // Captures nothing: parameters are kept in the coroutine's frame, while captures would die
        // with the lambda object.
        auto body = [](asio::awaitable<T> op,
                       std::shared_ptr<std::optional<T>> into) -> asio::awaitable<void> {
            into->emplace(co_await std::move(op));
        };
        run(body(std::move(operation), out));
        if (!*out) throw std::runtime_error("the coroutine did not finish");
        return std::move(**out);
    }
    // A timeout yields -1000, which matches none of the delays the tests expect (0 to 60).
    double tick() { return run(engine().tick()).value_or(-1000); }

    void setSecret(const MailAccount& account, const std::string& secret) {
        std::promise<void> done;
        keychain->setPassword(secret, account.id.string(), account.email,
                              [&done](std::expected<void, Keychain::KeychainError>) { done.set_value(); });
        // Waits for the callback, which holds `done` by reference, so the promise must not go out
        // of scope earlier.
        done.get_future().wait();
    }
    std::optional<std::string> secret(const MailAccount& account) {
        std::promise<Keychain::ReadResult> done;
        keychain->password(account.id.string(), [&done](Keychain::ReadResult read) { done.set_value(read); });
        const auto read = done.get_future().get();
        // Any other result, a failed read included, comes back as nullopt.
        if (const auto* found = std::get_if<Keychain::Found>(&read)) return found->secret;
        return std::nullopt;
    }

    void writeAccounts(const std::vector<MailAccount>& accounts) const {
        // A failed ASSERT leaves only this function; the test itself runs on with the failure
        // recorded.
        ASSERT_TRUE(AccountStore(support()).save(accounts));
    }
    // Written as the app would, without the owner lock.
    void writeOutbox(const Outbox& outbox) const {
        ASSERT_TRUE(
            LocalJSONStore<Outbox>(support() / "Outbox" / "outbox.json", contextExecutor()).save(outbox));
    }
    // As either process reads it: the file with its change log.
    std::optional<Outbox> readOutbox() const {
        // Never locked, so the outbox can be read while the app or a pass holds the real lock.
        const OwnerLock unheld(support() / "Outbox" / "owner.lock");
        return OutboxStore(support() / "Outbox" / "outbox.json", unheld, contextExecutor()).loadChecked().value();
    }
    SnoozeStore snoozes() const { return SnoozeStore(support() / "Snoozes", contextExecutor()); }

    // Declared first, so it outlives the main context: coroutines still queued there (a session's
    // disconnect) hold sessions whose strands live in the pool.
    ExecutorPool pool{2};
    // Must stay above the clock, which is constructed from it.
    asio::io_context context;
    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>(context);
    std::shared_ptr<DefaultsDomain> defaults;
    std::shared_ptr<RecordingNotificationCenter> notices = std::make_shared<RecordingNotificationCenter>();
    std::shared_ptr<RecordingURLOpener> opener = std::make_shared<RecordingURLOpener>();
    std::shared_ptr<InMemoryKeychainBackend> keyring = std::make_shared<InMemoryKeychainBackend>();
    std::shared_ptr<Keychain> keychain;
    std::optional<OAuthConfiguration> microsoft;
    OAuthTokenManager::Send sendTokenRequest;
    int terminations = 0;
    int secretReads = 0;
    std::shared_ptr<HelperRunner> runner;

private:
    asio::any_io_executor contextExecutor() const {
        // get_executor() is not const, yet the const store helpers above need an executor.
        return const_cast<asio::io_context&>(context).get_executor();
    }

    std::filesystem::path root_;
    bool ownsRoot_;
};

// An account whose mail goes to a local SMTP server without sign-in.
inline MailAccount localAccount(int smtpPort, std::string email = "alice@example.test") {
    MailAccount account;
    // A new id on each call: two accounts with the same address are still different accounts.
    account.id = Uuid::random();
    account.email = std::move(email);
    account.name = "Alice";
    account.imap = ServerSettings{"127.0.0.1", 9, ConnectionSecurity::none};
    // Without TLS, as SMTPStandIn speaks plain SMTP and offers no sign-in in its EHLO answer.
    account.smtp = ServerSettings{"127.0.0.1", smtpPort, ConnectionSecurity::none};
    return account;
}

// An item for `account` to bob, due at `sendAt`.
inline OutboxItem outboxItem(const MailAccount& account, Date sendAt, std::string subject = "Hello") {
    OutboxItem item;
    item.id = Uuid::random();
    item.accountID = account.id;
    item.to = "Bob <bob@example.test>";
    item.subject = std::move(subject);
    item.body = "Hi Bob";
    item.messageID = "<" + Uuid::random().string() + "@example.test>";
    item.created = sendAt;
    // Decides what a pass does: now - 1s is due at once, while now + 25s makes tick() return 25.
    item.sendAt = sendAt;
    // Tests wanting another state overwrite this before saving the outbox.
    item.status = OutboxItem::Scheduled{};
    return item;
}

}  // namespace corvane::helpertest
