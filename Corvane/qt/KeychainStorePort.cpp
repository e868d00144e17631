/*
 * Passes keyring calls on to the process's keychain and turns its results into the port's own
 * types. Each caller's callback moves into the keychain's callback and runs wherever that one is
 * called.
 */
#include "qt/KeychainStorePort.h"

#include "SignIn/Keychain.h"

namespace corvane {

void KeychainStorePort::password(std::string key, std::function<void(ReadResult)> done) {
    keychain_->password(std::move(key), [done = std::move(done)](Keychain::ReadResult result) {
        // The result arrives by value, so the secret can be moved out of it.
        if (auto* found = std::get_if<Keychain::Found>(&result)) return done(Found{std::move(found->secret)});
        if (auto* failed = std::get_if<Keychain::Failed>(&result)) {
            // The error is rebuilt from the status only to get its sentence.
            const Keychain::KeychainError error{failed->status, Keychain::statusMessage(failed->status)};
            return done(Failed{failed->status, error.description()});
        }
        done(NotFound{});
    });
}

void KeychainStorePort::setPassword(std::string secret, std::string key, std::optional<std::string> email,
                                    std::function<void(WriteResult)> done) {
    keychain_->setPassword(std::move(secret), std::move(key), std::move(email),
                           [done = std::move(done)](std::expected<void, Keychain::KeychainError> written) {
                               // A failed write passes on the sentence alone, while a failed read
                               // keeps its status too.
                               if (!written) return done(std::unexpected(written.error().description()));
                               done({});
                           });
}

void KeychainStorePort::deletePassword(std::string key, std::function<void()> done) {
    keychain_->deletePassword(std::move(key), std::move(done));
}

}  // namespace corvane
