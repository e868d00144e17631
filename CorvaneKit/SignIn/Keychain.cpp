/*
 * Runs reads, writes and deletions of secrets one after another on a single worker thread, over a
 * pluggable backend. The public calls only queue a job; State does the work on the worker and
 * hands the result to the callback there. The first job probes whether the protected place may be
 * used, and the kept answer steers later jobs. A set of keys records whose login copy has been
 * dealt with, so a move out of the login place is tried at most once per key. The destructor lets
 * queued jobs finish before the worker ends.
 */
#include "SignIn/Keychain.h"

#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <set>
#include <thread>

#include "Platform/Logger.h"
#include "Platform/SecretService.h"
#include "SignIn/KeychainBackend.h"
#include "SignIn/StoredSecret.h"
#include "Support/LinuxWording.h"
#include "Support/Text.h"

namespace corvane {

namespace {

enum class Probe : std::uint8_t { notYetProbed, usable, notUsable };

}  // namespace

struct Keychain::State {
    std::shared_ptr<KeychainBackend> backend;
    // Touched only on the worker.
    Probe probe = Probe::notYetProbed;
    // Keys whose login place needs no further look: added by a read that looks there, a successful
    // protected write and an erase. It lives in memory, so a new Keychain looks again.
    std::set<std::string, std::less<>> migrationAttempted;

    std::mutex lock;
    std::condition_variable wake;
    std::deque<std::function<void()>> jobs;
    bool stopping = false;
    std::thread worker;
    // Kept apart from `worker`, which forgets its id once detached.
    std::thread::id workerID;

    // The wait ends with an empty queue only when stopping is set, so the loop returns after the
    // last queued job and drops none.
    void run() {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock hold(lock);
                wake.wait(hold, [&] { return stopping || !jobs.empty(); });
                if (jobs.empty()) return;
                job = std::move(jobs.front());
                jobs.pop_front();
            }
            // Runs with the lock released, so the job's callback can submit more work or destroy
            // the Keychain, both of which take this lock.
            job();
        }
    }

    void submit(std::function<void()> job) {
        {
            std::lock_guard hold(lock);
            jobs.push_back(std::move(job));
        }
        wake.notify_one();
    }

    // Keychain work off the worker would race the probe and the migration set.
    void assertOnQueue() const {
        if (std::this_thread::get_id() != workerID) {
            Logger("Keychain").error("keychain work ran off the keychain queue");
            std::abort();
        }
    }

    KeychainQuery baseQuery(const std::string& key) const { return {key, std::nullopt}; }
    KeychainQuery protectedQuery(const std::string& key) const { return {key, accessGroup()}; }

    // Asks the backend once and keeps the answer. Only the two refusal statuses rule the protected
    // place out; itemNotFound (-25300) means the place could be searched, so it counts as usable.
    bool canUseProtectedKeychain() {
        assertOnQueue();
        if (probe == Probe::notYetProbed) {
            const auto status = backend->find(protectedQuery(std::string(probeAccount))).status;
            const bool refused = status == KeychainStatus::missingEntitlement ||
                                 status == KeychainStatus::noAccessForItem;
            probe = refused ? Probe::notUsable : Probe::usable;
        }
        return probe == Probe::usable;
    }

    // Text, or the status; data that is missing or not UTF-8 counts as no item.
    std::variant<std::string, std::int32_t> copySecret(const KeychainQuery& query) {
        auto copied = backend->copy(query);
        if (!copied.outcome.ok()) return copied.outcome.status;
        // Reported as itemNotFound, so that read can go on to the login place instead of failing.
        if (!copied.data || !text::isValidUtf8(*copied.data)) return KeychainStatus::itemNotFound;
        return std::move(*copied.data);
    }

    // Updates first and adds only on itemNotFound, so an existing item is changed in place. For a
    // new key the update returns -25300 and the add follows; if the update returns -25308, nothing
    // is added and that status is the error.
    std::expected<void, KeychainError> upsert(const KeychainQuery& query,
                                              const KeychainAttributes& attributes,
                                              const std::string& data) {
        KeychainAttributes changes = attributes;
        changes.accessible.reset();  // an update keeps the item's accessibility
        const auto updated = backend->update(query, changes, data);
        if (updated.ok()) return {};
        if (updated.status != KeychainStatus::itemNotFound) return failure(updated);
        KeychainAttributes adding = attributes;
        if (!adding.accessible) adding.accessible = KeychainAccessibility::afterFirstUnlock;
        const auto added = backend->add(query, adding, data);
        if (!added.ok()) return failure(added);
        return {};
    }

    static std::unexpected<KeychainError> failure(const KeychainOutcome& outcome) {
        return std::unexpected(KeychainError{
            outcome.status, outcome.message.empty() ? statusMessage(outcome.status) : outcome.message});
    }

    // A copied secret as the answer to a read.
    static ReadResult resultOf(std::variant<std::string, std::int32_t> copied) {
        if (auto* text = std::get_if<std::string>(&copied)) return Found{std::move(*text)};
        const auto status = std::get<std::int32_t>(copied);
        if (status == KeychainStatus::itemNotFound) return NotFound{};
        return Failed{status};
    }

    ReadResult read(const std::string& key) {
        assertOnQueue();
        if (!canUseProtectedKeychain()) return resultOf(copySecret(baseQuery(key)));
        auto stored = copySecret(protectedQuery(key));
        // Only a missing item in the group looks further, in the login keyring.
        if (const auto* status = std::get_if<std::int32_t>(&stored);
            !status || *status != KeychainStatus::itemNotFound)
            return resultOf(std::move(stored));
        if (migrationAttempted.contains(key)) return NotFound{};
        migrationAttempted.insert(key);
        auto login = copySecret(baseQuery(key));
        if (auto* text = std::get_if<std::string>(&login)) {
            auto attributes = itemAttributes(*text, key, std::nullopt);
            attributes.accessible = KeychainAccessibility::afterFirstUnlock;
            // The login copy goes only after the protected write has succeeded, so a failed move
            // can't lose the secret.
            if (upsert(protectedQuery(key), attributes, *text)) {
                (void)backend->remove(baseQuery(key));
            } else {
                Logger("Keychain").error("moving a login keyring item failed; it stays there");
            }
            // The caller gets the secret even when the move failed. The text is moved out only
            // here because upsert still needed it.
            return Found{std::move(*text)};
        }
        return resultOf(std::move(login));
    }

    std::expected<void, KeychainError> write(const std::string& secret, const std::string& key,
                                             const std::optional<std::string>& email) {
        assertOnQueue();
        auto attributes = itemAttributes(secret, key, email);
        if (canUseProtectedKeychain()) {
            attributes.accessible = KeychainAccessibility::afterFirstUnlock;
            // Returning here leaves the login copy and the set untouched, so a key not yet in the
            // set can still be read from the login place.
            if (auto written = upsert(protectedQuery(key), attributes, secret); !written) return written;
            if (!migrationAttempted.contains(key)) {
                migrationAttempted.insert(key);
                (void)backend->remove(baseQuery(key));
            }
            return {};
        }
        return upsert(baseQuery(key), attributes, secret);
    }

    // Clears both places and records the key, so while the protected place is in use a later read
    // doesn't turn to the login place for it.
    void erase(const std::string& key) {
        assertOnQueue();
        if (canUseProtectedKeychain()) (void)backend->remove(protectedQuery(key));
        (void)backend->remove(baseQuery(key));
        migrationAttempted.insert(key);
    }
};

std::string Keychain::accessGroup() { return SecretService::accessGroup(); }

// A status without a sentence gives an empty string, which description() replaces with the number:
// status -1 with no message reads "error -1" after the prefix.
std::string Keychain::statusMessage(std::int32_t status) {
    switch (status) {
        case KeychainStatus::success: return "No error.";
        case KeychainStatus::userCanceled: return "The keyring's unlock prompt was dismissed.";
        case KeychainStatus::param: return "One or more parameters passed to the keyring were not valid.";
        case KeychainStatus::notAvailable:
            return SecretServiceError{SecretServiceError::Kind::unavailable, {}}.description();
        case KeychainStatus::authFailed: return "The keyring could not be unlocked.";
        case KeychainStatus::duplicateItem: return "The specified item already exists in the keyring.";
        case KeychainStatus::itemNotFound: return "The specified item could not be found in the keyring.";
        case KeychainStatus::interactionNotAllowed:
            return SecretServiceError{SecretServiceError::Kind::locked, {}}.description();
        case KeychainStatus::noAccessForItem:
            return SecretServiceError{SecretServiceError::Kind::refused, {}}.description();
        case KeychainStatus::missingEntitlement: return "A required entitlement isn't present.";
        case KeychainStatus::internalComponent: return "The keyring failed.";
        default: return {};
    }
}

std::string Keychain::KeychainError::description() const {
    return LinuxWording::localized("Keychain: ") +
           (message.empty() ? "error " + std::to_string(status) : message);
}

// The account key stands in for a missing email and for one made only of blanks. The kind comes
// from the secret's content, so replacing a password with a token set also changes the description
// and marker.
KeychainAttributes Keychain::itemAttributes(std::string_view secret, std::string_view account,
                                            std::optional<std::string_view> email) {
    const std::string_view address = email ? text::trimWhitespace(*email) : std::string_view();
    const bool tokenSet = StoredSecret::kindOfStoredValue(secret) == StoredSecret::Kind::oauth;
    KeychainAttributes attributes;
    attributes.label = "Corvane \u2014 " + std::string(address.empty() ? account : address);
    attributes.description = tokenSet ? "Corvane sign-in" : "Corvane password";
    attributes.generic = tokenSet ? "oauth-v1" : "password";
    return attributes;
}

Keychain::Keychain(std::shared_ptr<KeychainBackend> backend) : state_(std::make_shared<State>()) {
    state_->backend = std::move(backend);
    state_->worker = std::thread([state = state_] { state->run(); });
    // Written after the thread has started, yet no job can read it too early: jobs are submitted
    // only once the constructor is done, and the queue's lock orders the two.
    state_->workerID = state_->worker.get_id();
}

Keychain::~Keychain() {
    {
        std::lock_guard hold(state_->lock);
        // Set under the lock; otherwise the worker could test the flag, miss the wake-up and sleep
        // on, and join would never return.
        state_->stopping = true;
    }
    state_->wake.notify_one();
    // A reply handed to a caller can drop the caller's last reference here on the worker itself
    // (at quit, say); the worker then finishes what is queued and its state goes with it.
    if (state_->workerID == std::this_thread::get_id()) {
        // Joining here would make the thread wait for itself, which std::thread reports by
        // throwing. The worker's own reference keeps the state alive after the detach.
        state_->worker.detach();
        return;
    }
    state_->worker.join();
}

void Keychain::password(std::string key, std::function<void(ReadResult)> done) {
    // A plain pointer is enough, because jobs run only inside run and the worker holds a reference
    // to the state until that returns.
    state_->submit([state = state_.get(), key = std::move(key), done = std::move(done)] {
        auto result = state->read(key);
        if (done) done(std::move(result));
    });
}

void Keychain::setPassword(std::string secret, std::string key, std::optional<std::string> email,
                           std::function<void(std::expected<void, KeychainError>)> done) {
    state_->submit([state = state_.get(), secret = std::move(secret), key = std::move(key),
                    email = std::move(email), done = std::move(done)] {
        auto result = state->write(secret, key, email);
        if (done) done(std::move(result));
    });
}

void Keychain::deletePassword(std::string key, std::function<void()> done) {
    state_->submit([state = state_.get(), key = std::move(key), done = std::move(done)] {
        state->erase(key);
        // An empty callback is accepted; the deletion has run either way.
        if (done) done();
    });
}

}  // namespace corvane
