#include "KeychainSecrets.h"

#include <utility>

#include "SignIn/Keychain.h"
#include "Support/AwaitCallback.h"

namespace corvane {

namespace {

// Waits for one Keychain call, which answers on the keychain's worker; `call` starts it with the
// callback that takes the answer.
template <class Answer>
asio::awaitable<Answer> awaitKeychain(std::function<void(std::function<void(Answer)>)> call) {
    auto answer = std::make_shared<std::optional<Answer>>();
    auto waiting = awaitCallback(
        [call = std::move(call), answer](std::move_only_function<void()> done) {
            auto shared = std::make_shared<std::move_only_function<void()>>(std::move(done));
            call([answer, shared](Answer value) {
                answer->emplace(std::move(value));
                (*shared)();
            });
        },
        [] {});
    co_await std::move(waiting);
    co_return std::move(**answer);
}

asio::awaitable<std::optional<std::string>> readSecret(std::shared_ptr<Keychain> keychain,
                                                       std::string account) {
    auto reading = awaitKeychain<Keychain::ReadResult>(
        [keychain, account = std::move(account)](std::function<void(Keychain::ReadResult)> answer) {
            keychain->password(account, std::move(answer));
        });
    Keychain::ReadResult read = co_await std::move(reading);
    if (auto* found = std::get_if<Keychain::Found>(&read)) co_return std::move(found->secret);
    co_return std::nullopt;
}

asio::awaitable<bool> writeSecret(std::shared_ptr<Keychain> keychain, std::string secret, std::string account,
                                  std::string email) {
    using Written = std::expected<void, Keychain::KeychainError>;
    auto writing = awaitKeychain<Written>(
        [keychain, secret = std::move(secret), account = std::move(account),
         email = std::move(email)](std::function<void(Written)> answer) {
            keychain->setPassword(secret, account, email, std::move(answer));
        });
    const Written written = co_await std::move(writing);
    co_return written.has_value();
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
