// Passwords and the account file: filling the secret cache and the password states from the
// keyring, and writing accounts.json at once, queued, or after the last signature edit.
#include <asio/post.hpp>

#include "MailStore/core/AccountFileQueue.h"
#include "MailStore/core/MailStore.h"
#include "MailStore/core/TLSPinStore.h"
#include "Support/AwaitCallback.h"

namespace corvane {

// Accounts are read one after another in a single task, and each answer is applied as it comes, so
// an early account can reconnect while later ones still wait for the keyring.
void MailStore::loadPasswordStates(const std::vector<Uuid>& ids) {
    for (const auto& id : ids) {
        // An id without a state gets a new entry here. One that is already available keeps its
        // state, so a reload doesn't turn it back to loading.
        auto& state = passwordStates_[id];
        if (!state.isAvailable()) state = PasswordState::loading();
    }
    notify(StoreGroup::passwords);
    std::weak_ptr<MailStore> weak = weak_from_this();
    auto keychain = env_.keychain;
    auto pins = tlsPins_;
    StoreTask::spawn(env_.main, [weak, keychain, pins, ids](TaskHandle) -> asio::awaitable<void> {
        // No connection is made without a password, and one made before the trusted certificates
        // are in would refuse a server the person trusted: the passwords come after them.
        auto trusted = awaitCallback(
            [pins](std::move_only_function<void()> done) mutable {
                // The callback can only be moved. Held by a shared pointer, it can sit in a lambda
                // that may be copied.
                auto finish = std::make_shared<std::move_only_function<void()>>(std::move(done));
                pins->load([finish] { (*finish)(); });
            },
            [] {});
        co_await std::move(trusted);
        for (const auto& id : ids) {
            // Shared with the keyring's callback, which fills it in before it resumes the
            // coroutine.
            auto result = std::make_shared<KeychainPort::ReadResult>(KeychainPort::NotFound{});
            auto read = awaitCallback(
                [keychain, result, key = id.string()](std::move_only_function<void()> done) mutable {
                    auto finish = std::make_shared<std::move_only_function<void()>>(std::move(done));
                    keychain->password(key, [result, finish](KeychainPort::ReadResult answer) {
                        *result = std::move(answer);
                        (*finish)();
                    });
                },
                [] {});
            co_await std::move(read);
            // The store is locked only after the wait, so a slow keyring doesn't keep it alive.
            if (auto self = weak.lock()) self->applyPasswordRead(*result, id);
        }
    });
}

void MailStore::applyPasswordRead(const KeychainPort::ReadResult& result, const Uuid& account) {
    // The account may have been removed while its password was being read.
    if (findAccount(account) == nullptr) return;
    const auto current = passwordStates_.find(account);
    const bool available = current != passwordStates_.end() && current->second.isAvailable();
    if (const auto* found = std::get_if<KeychainPort::Found>(&result)) {
        // Both must hold: a state that says available without a cached secret still goes on to
        // fill the cache and reconnect.
        if (available && passwords_->contains(account)) return;
        passwords_->set(account, found->secret);
        passwordStates_[account] = PasswordState::available();
        notify(StoreGroup::passwords);
        reconnectAccount(account);
        return;
    }
    // A failed or empty read doesn't take away a password that is already available; only an
    // account without one moves to needed, with the reason its rows show.
    if (available) return;
    if (const auto* failed = std::get_if<KeychainPort::Failed>(&result)) {
        passwordStates_[account] = PasswordState::needed(KeychainPort::readFailureText(*failed));
    } else {
        passwordStates_[account] = PasswordState::needed("No password is saved for this account.");
    }
    notify(StoreGroup::passwords);
}

void MailStore::saveAccounts() { accountsQueue_->enqueue(accounts_); }

std::expected<void, FileError> MailStore::saveAccountsNow() {
    // The delayed save is dropped because the whole of `accounts_` is written right here.
    if (signatureSaveTask_) {
        (*signatureSaveTask_)->cancel();
        signatureSaveTask_.reset();
    }
    return accountsQueue_->writeNow(accounts_);
}

void MailStore::flushAccountWrites(std::function<void()> done) {
    auto main = env_.main;
    // `done` is posted to the main executor instead of being run wherever the queue calls back.
    accountsQueue_->afterPending([main, done = std::move(done)]() mutable { asio::post(main, std::move(done)); });
}

}  // namespace corvane
