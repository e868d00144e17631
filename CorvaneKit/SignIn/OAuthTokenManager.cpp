/*
 * Hands out the stored access token or replaces it through one shared refresh. A public call moves
 * onto the strand, where the state loads the token set and either returns its token or joins the
 * flight in inFlight, starting one if there is none. The request runs on the pool and saves the
 * new set; its completion returns to the strand, puts the result in the flight, clears inFlight
 * and wakes the waiters. inFlight and the flight's members are touched on the strand only, so they
 * need no lock.
 */
#include "SignIn/OAuthTokenManager.h"

#include "SignIn/OAuthTokenResponse.h"
#include "Support/Strand.h"

#include <asio/co_spawn.hpp>
#include <asio/dispatch.hpp>
#include <asio/redirect_error.hpp>
#include <asio/steady_timer.hpp>
#include <asio/use_awaitable.hpp>

#include <exception>
#include <utility>

namespace corvane {

namespace {

using RefreshResult = std::expected<OAuthTokenSet, OAuthTokenManager::Error>;

// One refresh request and everyone waiting for it. Touched on the manager's strand only.
struct Flight {
    explicit Flight(const Strand& strand) : landed(strand, asio::steady_timer::time_point::max()) {}

    // Empty while the request is out. Waiters test this rather than the timer's error code, which
    // is the same for a landing and for a cancelled caller.
    std::optional<RefreshResult> result;
    // Never expires on its own: cancelling it wakes every waiter once the result is in.
    asio::steady_timer landed;
};

OAuthTokenManager::Error errorFrom(const AsyncError& error) { return error.code; }

// The request itself, outside the manager: it touches none of the manager's state, only its own
// copies, and stores the new set before anyone waiting is woken.
asio::awaitable<RefreshResult> performRefresh(OAuthHTTPRequest request, OAuthTokenSet current,
                                              OAuthTokenManager::Send send, OAuthTokenManager::Now now,
                                              OAuthTokenManager::Save save) {
    auto sending = send(std::move(request));
    auto response = co_await std::move(sending);
    if (!response) co_return std::unexpected(OAuthTokenManager::Error(response.error()));
    // The clock is read after the answer has arrived, so the new lifetime counts from then.
    // current supplies the refresh token when the answer brings none.
    auto parsed = OAuthTokenResponse::parse(response->status, response->body, current, now());
    if (!parsed) co_return std::unexpected(OAuthTokenManager::Error(parsed.error()));
    auto saving = save(*parsed);
    // Waited for before the result is returned, so a caller that loads after the landing finds the
    // new set rather than sending the old refresh token again.
    co_await std::move(saving);
    co_return std::move(*parsed);
}

// Takes the client by value: the coroutine must not refer to the captures of a closure.
asio::awaitable<std::expected<OAuthHTTPResponse, std::error_code>> postForm(
    std::shared_ptr<HTTPClient> client, OAuthHTTPRequest request) {
    HTTPRequest http;
    http.method = "POST";
    http.url = std::move(request.url);
    http.headers = {{"Content-Type", request.contentType}, {"Accept", "application/json"}};
    http.body = std::move(request.body);
    auto sending = client->send(std::move(http));
    auto response = co_await std::move(sending);
    if (!response) co_return std::unexpected(response.error());
    co_return OAuthHTTPResponse{response->status, std::move(response->body)};
}

}  // namespace

// Held by a shared pointer because a refresh can outlast the manager: the completion handler keeps
// the state alive until the flight has landed.
struct OAuthTokenManager::State : std::enable_shared_from_this<State> {
    State(asio::any_io_executor pool, OAuthConfiguration configuration, Load load, Save save, Send send,
          Now now)
        : pool(pool),
          strand(asio::make_strand(pool)),
          configuration(std::move(configuration)),
          load(std::move(load)),
          save(std::move(save)),
          send(std::move(send)),
          now(std::move(now)) {}

    asio::any_io_executor pool;
    Strand strand;
    const OAuthConfiguration configuration;
    const Load load;
    const Save save;
    const Send send;
    const Now now;
    std::shared_ptr<Flight> inFlight;  // on `strand` only

    // Runs on `strand`.
    asio::awaitable<RefreshResult> refreshOnStrand(OAuthTokenSet current) {
        // No wait lies between this read and the assignment to inFlight, so two callers on the
        // strand can't both start a request.
        std::shared_ptr<Flight> flight = inFlight;
        if (!flight) {
            flight = std::make_shared<Flight>(strand);
            inFlight = flight;
            auto task =
                performRefresh(configuration.refreshRequest(current.refreshToken), current, send, now, save);
            // Spawned on its own rather than awaited, so cancelling the caller that started it
            // doesn't cancel the request that others wait for.
            asio::co_spawn(
                pool, std::move(task),
                [self = shared_from_this(), flight](std::exception_ptr exception, RefreshResult result) {
                    // After an exception, result is only a default-constructed value, which would
                    // pass for a successful but empty token set.
                    if (exception) result = std::unexpected(errorFrom(detail::asyncErrorFrom(exception)));
                    asio::dispatch(self->strand, [self, flight, result = std::move(result)]() mutable {
                        // Set before the cancel below, because a waiter woken without a result
                        // takes itself for cancelled.
                        flight->result = std::move(result);
                        // Cleared here rather than by the first caller, which may have been
                        // cancelled meanwhile: a landed flight must never be reused.
                        if (self->inFlight == flight) self->inFlight.reset();
                        flight->landed.cancel();
                    });
                });
        }
        while (!flight->result) {
            std::error_code error;
            co_await flight->landed.async_wait(asio::redirect_error(asio::use_awaitable, error));
            // Woken without a result: this caller was cancelled. The refresh itself goes on.
            if (!flight->result)
                co_return std::unexpected(Error(std::error_code(asio::error::operation_aborted)));
        }
        // Copied, not moved: other waiters read the same flight.
        co_return *flight->result;
    }

    // Runs on `strand`.
    asio::awaitable<std::expected<std::string, Error>> accessTokenOnStrand(
        std::optional<std::string> rejecting) {
        // Loading and joining happen in one go on the strand, so a flight can't land between them.
        // A caller that loaded the old set just before the new one was saved therefore still finds
        // that flight and doesn't send the old refresh token again.
        const std::optional<OAuthTokenSet> stored = load();
        if (!stored) co_return std::unexpected(Error(OAuthError::reauthorizationRequired({})));
        // If "A" was refused but "B" is stored by now, the set has already been replaced, and "B"
        // is returned unless it is expiring.
        const bool refused = rejecting && *rejecting == stored->accessToken;
        if (!refused && !stored->isExpiring(now())) co_return stored->accessToken;
        auto refreshing = refreshOnStrand(*stored);
        auto refreshed = co_await std::move(refreshing);
        if (!refreshed) co_return std::unexpected(std::move(refreshed.error()));
        co_return std::move(refreshed->accessToken);
    }
};

OAuthTokenManager::OAuthTokenManager(asio::any_io_executor executor, OAuthConfiguration configuration,
                                     Load load, Save save, Send send, Now now)
    : state_(std::make_shared<State>(std::move(executor), std::move(configuration), std::move(load),
                                     std::move(save), std::move(send), std::move(now))) {}

OAuthTokenManager::~OAuthTokenManager() = default;

const OAuthConfiguration& OAuthTokenManager::configuration() const { return state_->configuration; }

asio::awaitable<std::expected<std::string, OAuthTokenManager::Error>> OAuthTokenManager::accessToken(
    std::optional<std::string> rejecting) {
    auto job = [state = state_, rejecting = std::move(rejecting)]() {
        return state->accessTokenOnStrand(rejecting);
    };
    auto running = runOn(state_->strand, std::move(job));
    auto outcome = co_await std::move(running);
    // There are two layers of failure: outcome's own error means the job didn't run to its end,
    // while a sign-in or transport failure sits inside *outcome and is passed on as it is.
    if (!outcome) co_return std::unexpected(errorFrom(outcome.error()));
    co_return std::move(*outcome);
}

asio::awaitable<std::expected<OAuthTokenSet, OAuthTokenManager::Error>> OAuthTokenManager::refresh(
    OAuthTokenSet current) {
    auto job = [state = state_, current = std::move(current)]() { return state->refreshOnStrand(current); };
    auto running = runOn(state_->strand, std::move(job));
    auto outcome = co_await std::move(running);
    if (!outcome) co_return std::unexpected(errorFrom(outcome.error()));
    co_return std::move(*outcome);
}

asio::awaitable<std::expected<MailCredential, CredentialError>> OAuthTokenManager::credential(
    std::optional<MailCredential> rejecting) {
    std::optional<std::string> rejectedToken;
    if (rejecting) {
        if (const auto* oauth = rejecting->as<MailCredential::OAuth2>()) rejectedToken = oauth->accessToken;
    }
    auto asking = accessToken(std::move(rejectedToken));
    auto token = co_await std::move(asking);
    if (token) co_return MailCredential::oauth2(std::move(*token));
    if (const auto* failure = std::get_if<OAuthError>(&token.error())) {
        if (failure->kind == OAuthError::Kind::temporary)
            co_return std::unexpected(CredentialError(MailError::timeout()));
        co_return std::unexpected(
            CredentialError(MailError::authenticationFailed(failure->errorDescription())));
    }
    // Error has two alternatives, so what isn't an OAuthError is an error code here.
    co_return std::unexpected(CredentialError(std::get<std::error_code>(token.error())));
}

OAuthTokenManager::Send OAuthTokenManager::sendOver(std::shared_ptr<HTTPClient> client) {
    return [client = std::move(client)](OAuthHTTPRequest request) {
        return postForm(client, std::move(request));
    };
}

}  // namespace corvane
