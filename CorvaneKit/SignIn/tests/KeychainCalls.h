/*
 * Each helper passes the keychain a callback that fulfils a local promise, then blocks on its
 * future, so a test gets the outcome as a plain return value. The callbacks capture locals by
 * reference, which holds because the helper waits for its callback before returning. Calling one
 * from inside a keychain reply would block the worker that has to run the callback.
 */
#pragma once
// The keychain's three calls made synchronous for tests: each waits for its `done`.
#include <expected>
#include <future>
#include <optional>
#include <string>

#include "SignIn/Keychain.h"

namespace corvane::testing {

inline Keychain::ReadResult readKey(Keychain& keychain, const std::string& key) {
    std::promise<Keychain::ReadResult> result;
    keychain.password(key, [&](Keychain::ReadResult r) { result.set_value(std::move(r)); });
    return result.get_future().get();
}

inline std::expected<void, Keychain::KeychainError> write(Keychain& keychain, const std::string& secret,
                                                          const std::string& key,
                                                          std::optional<std::string> email = {}) {
    std::promise<std::expected<void, Keychain::KeychainError>> result;
    keychain.setPassword(secret, key, std::move(email),
                         [&](std::expected<void, Keychain::KeychainError> r) { result.set_value(r); });
    return result.get_future().get();
}

inline void erase(Keychain& keychain, const std::string& key) {
    std::promise<void> done;
    keychain.deletePassword(key, [&] { done.set_value(); });
    done.get_future().get();
}

}  // namespace corvane::testing
