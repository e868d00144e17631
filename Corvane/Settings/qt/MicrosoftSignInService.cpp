/*
 * Runs a sign-in as a coroutine: start() cancels the previous one, fills in the ports for
 * configuration, browser, token requests and clock, and spawns the run on the main executor. The
 * outcome reaches the caller through reply, with either a token set and account or an error
 * message. The coroutine and running_ share ownership of the sign-in, which lets cancel() reach it
 * while it runs.
 */
#include "Settings/qt/MicrosoftSignInService.h"

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>

#include <QUrl>

#include "Kit/qt/StartedPrograms.h"
#include "Platform/CurlHTTPClient.h"
#include "Settings/core/MicrosoftSignIn.h"

namespace corvane {

MicrosoftSignInService::MicrosoftSignInService(std::function<asio::any_io_executor()> main,
                                               std::function<std::shared_ptr<Clock>()> clock)
    : main_(std::move(main)), clock_(std::move(clock)) {}

// The coroutine captures no this, so it may still finish, and call reply, after the service is
// gone.
MicrosoftSignInService::~MicrosoftSignInService() { cancel(); }

bool MicrosoftSignInService::available() { return OAuthConfiguration::bundledMicrosoft().has_value(); }

void MicrosoftSignInService::start(std::string loginHint, Reply reply) {
    cancel();
    MicrosoftSignIn::Ports ports;
    ports.configuration = [](std::uint16_t port) { return OAuthConfiguration::bundledMicrosoft(port); };
    ports.openBrowser = [](const std::string& url) {
        return StartedPrograms::openUrl(QUrl(QString::fromStdString(url), QUrl::StrictMode));
    };
    ports.send = OAuthTokenManager::sendOver(std::make_shared<CurlHTTPClient>());
    ports.clock = clock_();
    auto signIn = std::make_shared<MicrosoftSignIn>(std::move(ports));
    running_ = signIn;
    std::optional<std::string> hint;
    if (!loginHint.empty()) hint = std::move(loginHint);
    // The captures live in the lambda object, which co_spawn keeps alive until the coroutine ends.
    auto run = [signIn, hint = std::move(hint), reply = std::move(reply)]() -> asio::awaitable<void> {
        auto signingIn = signIn->run(hint);
        auto result = co_await std::move(signingIn);
        if (result)
            reply(std::move(*result), std::nullopt, signIn->signedInAccount());
        else
            reply(std::nullopt, MicrosoftSignIn::errorMessage(result.error()), std::nullopt);
    };
    asio::co_spawn(main_(), std::move(run), asio::detached);
}

void MicrosoftSignInService::cancel() {
    if (running_) running_->cancel();
    running_.reset();
}

}  // namespace corvane
