/*
 * Translates the library keyring's results into the port's types. Reads and writes wrap the
 * caller's callback in one that converts the result; a delete has no result, so its callback goes
 * through unchanged. Callbacks run wherever the library calls them, with no hop here.
 */
#include "MailStore/core/LibraryKeychain.h"

#include "SignIn/Keychain.h"

namespace corvane {

LibraryKeychain::LibraryKeychain(std::shared_ptr<Keychain> keychain) : keychain_(std::move(keychain)) {}

void LibraryKeychain::password(std::string key, std::function<void(ReadResult)> done) {
    keychain_->password(std::move(key), [done = std::move(done)](Keychain::ReadResult result) {
        // Each branch returns after reporting, which keeps it to one report; whatever is neither
        // found nor failed counts as not found.
        if (const auto* found = std::get_if<Keychain::Found>(&result)) return done(Found{found->secret});
        if (const auto* failed = std::get_if<Keychain::Failed>(&result))
            return done(Failed{failed->status,
                                Keychain::KeychainError{failed->status, Keychain::statusMessage(failed->status)}.description()});
        done(NotFound{});
    });
}

void LibraryKeychain::setPassword(std::string secret, std::string key, std::optional<std::string> email,
                                  std::function<void(WriteResult)> done) {
    keychain_->setPassword(std::move(secret), std::move(key), std::move(email),
                           [done = std::move(done)](std::expected<void, Keychain::KeychainError> written) {
                               // The empty braces make an expected that holds success.
                               if (written) return done({});
                               done(std::unexpected(written.error().description()));
                           });
}

void LibraryKeychain::deletePassword(std::string key, std::function<void()> done) {
    keychain_->deletePassword(std::move(key), std::move(done));
}

}  // namespace corvane
