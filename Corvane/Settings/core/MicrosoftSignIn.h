#pragma once
// A sign-in (OAuthSignInSession) hands back its answer once (ResumeOnce).
// Microsoft sign-in from a desktop app: the system browser shows Microsoft's page (opened through
// the desktop's portal or xdg-open), and a one-shot listener on the loopback interface takes the
// redirect that carries the authorisation code; the code and the PKCE verifier are exchanged for a
// token set. Nothing is stored here: the caller holds the set until the account is saved.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <asio/awaitable.hpp>
#include <asio/ip/address.hpp>

#include "SignIn/OAuthConfiguration.h"
#include "SignIn/OAuthTokenManager.h"
#include "SignIn/OAuthTokenSet.h"

namespace corvane {

class Clock;

class MicrosoftSignIn {
public:
    struct Ports {
        // The configuration for a redirect to this loopback port; none: no usable client id.
        std::function<std::optional<OAuthConfiguration>(std::uint16_t port)> configuration;
        // Shows the page in the person's browser; false when no browser could be asked.
        std::function<bool(const std::string& url)> openBrowser;
        OAuthTokenManager::Send send;
        std::shared_ptr<Clock> clock;
    };
    using Result = std::expected<OAuthTokenSet, OAuthTokenManager::Error>;

    // The browser never reports a cancel: without a redirect the sign-in ends as cancelled.
    static constexpr std::chrono::minutes timeLimit{5};
    // How long one local connection may take to send its request before it is closed.
    static constexpr std::chrono::seconds connectionDeadline{10};

    explicit MicrosoftSignIn(Ports ports);
    ~MicrosoftSignIn();
    MicrosoftSignIn(const MicrosoftSignIn&) = delete;
    MicrosoftSignIn& operator=(const MicrosoftSignIn&) = delete;

    // One sign-in for the login hint (blank: none). Runs on the caller's executor.
    asio::awaitable<Result> run(std::optional<std::string> loginHint);
    // Ends a running sign-in as cancelled (the person's Cancel).
    void cancel();

    // Only this computer may deliver the redirect.
    static bool acceptsPeer(const asio::ip::address& peer);
    // The text shown for a failure; none for a sign-in the person broke off.
    static std::optional<std::string> errorMessage(const OAuthTokenManager::Error& error);

    // The account the last successful sign-in was made with, as the token answer's ID token names
    // it; none when the answer carries no readable one.
    const std::optional<std::string>& signedInAccount() const { return signedInAccount_; }
    // The sign-in name in a token answer's ID token (preferred_username, else email). The token
    // comes straight from the token endpoint over TLS in answer to this app's own code, so it is
    // read without checking its signature; it only ever feeds a warning.
    static std::optional<std::string> accountInTokenAnswer(std::string_view body);
    // The warning for a sign-in made with another account than the typed address; none before a
    // sign-in gave `tokens`, and none when they match (letter case aside) or the account is unknown.
    static std::optional<std::string> otherAccountWarning(const std::optional<OAuthTokenSet>& tokens,
                                                          const std::optional<std::string>& signedInAs,
                                                          std::string_view typedAddress);
    // Why a build without Microsoft sign-in can't add the preset's account with a password.
    static std::string signInUnavailableExplanation(std::string_view presetID);

private:
    struct Listener;
    Ports ports_;
    std::shared_ptr<Listener> listener_;
    std::optional<std::string> signedInAccount_;
};

}  // namespace corvane
