// The helper's credentials: an account's keyring item read once per call and kept in a
// SecretBox that the session's logins and the token manager's refreshes share; and the
// certificates the person trusted, read where the app keeps them.
#include <utility>

#include "HelperRunner.h"
#include "Protocols/TLSPinRegistry.h"
#include "Protocols/TLSPinStorage.h"
#include "SecretBox.h"
#include "SignIn/AccountCredentials.h"
#include "SignIn/StoredSecret.h"
#include "Support/Clock.h"

namespace corvane {

namespace {

std::string passwordNeededText(const MailAccount& account) {
    return "Password needed for " + account.email + ". Open Corvane to enter it.";
}

std::string signInNeededText(const MailAccount& account) {
    return "Sign-in needed for " + account.email + ". Open Corvane to send.";
}

constexpr std::string_view kNoMicrosoftText =
    "Open Corvane to send: Microsoft sign-in isn't set up in this build of Corvane.";

asio::awaitable<std::optional<std::string>> readBox(std::shared_ptr<SecretBox> box) {
    co_return box->stored();
}

}  // namespace

std::shared_ptr<OAuthTokenManager> HelperRunner::makeTokenManager(const MailAccount& account,
                                                                  std::shared_ptr<SecretBox> box) const {
    OAuthTokenManager::Load load = [box]() -> std::optional<OAuthTokenSet> {
        const auto text = box->stored();
        if (!text) return std::nullopt;
        return OAuthTokenSet::fromSerialized(*text);
    };
    OAuthTokenManager::Save save = [box, write = services_.writeSecret, accountID = account.id.string(),
                                    email = account.email](OAuthTokenSet tokens) -> asio::awaitable<void> {
        std::string serialized = tokens.serialized();
        box->setStored(serialized);
        // A refused write leaves the keyring's older item; this session goes on with the box.
        if (write) {
            auto writing = write(std::move(serialized), accountID, email);
            (void)co_await std::move(writing);
        }
    };
    std::shared_ptr<Clock> clock = services_.clock;
    OAuthTokenManager::Now now = [clock] { return clock->now(); };
    return std::make_shared<OAuthTokenManager>(services_.libraryExecutor, *services_.microsoft,
                                               std::move(load), std::move(save), services_.sendTokenRequest,
                                               std::move(now));
}

asio::awaitable<HelperRunner::Credentials> HelperRunner::credentials(MailAccount account) {
    std::optional<std::string> text;
    if (services_.readSecret) {
        auto reading = services_.readSecret(account.id.string());
        text = co_await std::move(reading);
    }
    const bool oauth = account.usesOAuth();
    if (!text) co_return oauth ? signInNeededText(account) : passwordNeededText(account);

    auto box = std::make_shared<SecretBox>(std::move(text));
    AccountCredentials::PasswordSource password = [box] { return readBox(box); };
    if (!oauth) co_return AccountCredentials::provider(account, std::move(password), nullptr);

    const StoredSecret secret = StoredSecret::fromStoredValue(*box->stored());
    if (secret.kind() != StoredSecret::Kind::oauth) co_return signInNeededText(account);
    if (!services_.microsoft) co_return std::string(kNoMicrosoftText);
    auto manager = makeTokenManager(account, box);
    co_return AccountCredentials::provider(account, std::move(password), std::move(manager));
}

asio::awaitable<void> HelperRunner::loadTrustedCertificates() {
    std::map<std::string, std::string> stored;
    if (services_.readSecret && services_.defaults) {
        for (const std::string& endpoint : TLSPinStorage::endpoints(*services_.defaults)) {
            auto reading = services_.readSecret(TLSPinStorage::account(endpoint));
            if (auto fingerprint = co_await std::move(reading)) stored[endpoint] = std::move(*fingerprint);
        }
    }
    // The app's list is the whole truth here: a pin removed there is gone for the next pass.
    TLSPinStorage::install(TLSPinRegistry::shared(), std::move(stored));
}

}  // namespace corvane
