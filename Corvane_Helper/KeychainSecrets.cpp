#include "KeychainSecrets.h"

#include <utility>

#include "SignIn/Keychain.h"
#include "Support/AwaitCallback.h"

namespace corvane {

namespace {

asio::awaitable<std::optional<std::string>> readSecret(std::shared_ptr<Keychain> keychain,
                                                       std::string account) {
    auto result = std::make_shared<std::optional<std::string>>();
    auto waiting = awaitCallback(
        [keychain, result, account = std::move(account)](std::move_only_function<void()> done) mutable {
            auto shared = std::make_shared<std::move_only_function<void()>>(std::move(done));
            keychain->password(std::move(account), [result, shared](Keychain::ReadResult read) {
                if (auto* found = std::get_if<Keychain::Found>(&read)) *result = std::move(found->secret);
                (*shared)();
            });
        },
        [] {});
    co_await std::move(waiting);
    co_return std::move(*result);
}

asio::awaitable<bool> writeSecret(std::shared_ptr<Keychain> keychain, std::string secret, std::string account,
                                  std::string email) {
    auto stored = std::make_shared<bool>(false);
    auto waiting = awaitCallback(
        [keychain, stored, secret = std::move(secret), account = std::move(account),
         email = std::move(email)](std::move_only_function<void()> done) mutable {
            auto shared = std::make_shared<std::move_only_function<void()>>(std::move(done));
            keychain->setPassword(std::move(secret), std::move(account), std::move(email),
                                  [stored, shared](std::expected<void, Keychain::KeychainError> written) {
                                      *stored = written.has_value();
                                      (*shared)();
                                  });
        },
        [] {});
    co_await std::move(waiting);
    co_return *stored;
}

}  // namespace

HelperServices::ReadSecret KeychainSecrets::reader(std::shared_ptr<Keychain> keychain) {
    return [keychain](std::string account) { return readSecret(keychain, std::move(account)); };
}

HelperServices::WriteSecret KeychainSecrets::writer(std::shared_ptr<Keychain> keychain) {
    return [keychain](std::string secret, std::string account, std::string email) {
        return writeSecret(keychain, std::move(secret), std::move(account), std::move(email));
    };
}

}  // namespace corvane
