/*
 * Keeps one signed-in IMAP connection for a mail account, opens it when an operation needs it, and
 * repeats an operation once when the connection turns out to be dead. An operation enters through
 * runWithConnection, which reuses imap_ or opens a connection through the gate, asks the provider
 * for a credential on the way, and then runs the body. Public calls hop onto the strand, which
 * guards imap_, lastUsed_ and networkChangedAt_. Failures travel as Error values, and exceptions
 * are turned into them, because the choice between repeating and giving up is made from the Error.
 * SMTP connections are opened separately and not kept.
 */
#include "Sync/AccountSession.h"

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/cancellation_type.hpp>
#include <asio/this_coro.hpp>

#include <algorithm>
#include <chrono>
#include <exception>
#include <system_error>
#include <variant>

#include "Accounts/ConnectionSecurity.h"
#include "Protocols/SMTPClient.h"
#include "SignIn/AppPassword.h"
#include "SignIn/OAuthTokenSet.h"
#include "Support/Cancellation.h"
#include "Sync/ConnectionGate.h"

namespace corvane {

namespace {

// The generic lambda is compiled for every alternative of CredentialError, so a new alternative
// must also be one that TransportError can hold.
AccountSession::Error fromCredentialError(const CredentialError& error) {
    return std::visit([](const auto& value) { return AccountSession::Error{TransportError{value}}; }, error);
}

AccountSession::Error fromException(std::exception_ptr exception) {
    try {
        std::rethrow_exception(exception);
    } catch (const std::system_error& error) {
        // The code is kept as it is, because isCancellation looks for it there.
        return AccountSession::Error{TransportError{error.code()}};
    } catch (...) {
        return AccountSession::Error{TransportError{std::error_code(make_error_code(AsyncErrc::failed))}};
    }
}

// Closing is best effort: whatever it reports is of no use to the caller.
asio::awaitable<void> closeQuietly(std::shared_ptr<MailTransport> transport) {
    // The pointer is taken by value so that the coroutine itself keeps the transport alive, which
    // matters when it is spawned detached. An empty pointer is accepted.
    if (!transport) co_return;
    try {
        auto closing = transport->close();
        (void)co_await std::move(closing);
    } catch (...) {
    }
}

// The result is negative when the clock was set back between the two dates.
double seconds(Date later, Date earlier) {
    return std::chrono::duration<double>(later - earlier).count();
}

}  // namespace

// The gate is held as a plain pointer and not owned, so it must outlive the session; null is
// allowed. Without a clock the system clock is used.
AccountSession::AccountSession(asio::any_io_executor executor, MailAccount account, CredentialProvider credentials,
                               TransportFactory transportFactory, ConnectionGate* connectionGate,
                               std::shared_ptr<Clock> clock)
    : strand_(asio::make_strand(executor)),
      account_(std::move(account)),
      credentials_(std::move(credentials)),
      transportFactory_(std::move(transportFactory)),
      connectionGate_(connectionGate),
      clock_(clock ? std::move(clock) : std::make_shared<SystemClock>()) {}

AccountSession::AccountSession(asio::any_io_executor executor, MailAccount account, PasswordProvider password,
                               TransportFactory transportFactory, std::shared_ptr<Clock> clock)
    : AccountSession(
          std::move(executor), std::move(account),
          [password = std::move(password)](std::optional<MailCredential>)
              -> asio::awaitable<std::expected<MailCredential, CredentialError>> {
              // The rejected credential is ignored, so a second request simply calls the password
              // provider again. The coroutine reads the provider from the closure, which lives in
              // credentials_ and must stay there while the request runs. Sessions made this way
              // have no gate.
              auto text = password();
              if (!text) co_return std::unexpected(std::move(text.error()));
              co_return MailCredential::password(std::move(*text));
          },
          std::move(transportFactory), nullptr, std::move(clock)) {}

AccountSession::~AccountSession() = default;

// --- Errors ---

bool AccountSession::isCancellation(const Error& error) {
    // Only a transport error that wraps a std::error_code can be a cancellation; mail errors never
    // are.
    const auto* transport = std::get_if<TransportError>(&error);
    if (transport == nullptr) return false;
    const auto* code = transport->as<std::error_code>();
    // The qualification is needed, since the member of the same name hides the free function.
    return code != nullptr && corvane::isCancellation(*code);
}

bool AccountSession::isDroppedConnection(const Error& error) {
    // Whatever is not a mail error counts as a dropped connection. Among mail errors, only a
    // closed connection, a time-out and the server's own closing notice do; the rest are answers
    // from a server that is still there, such as a refused command.
    const MailError* mail = mailErrorOf(error);
    if (mail == nullptr) return true;
    if (mail->is<MailError::ConnectionClosed>() || mail->is<MailError::Timeout>()) return true;
    if (const auto* protocol = mail->as<MailError::ProtocolError>()) {
        // This goes by the wording of the text, so rewording the message where it is made would
        // stop the repeat for this case.
        return protocol->text.starts_with("Server closed session");
    }
    return false;
}

// --- Sign-in ---

std::expected<MailCredential, MailError> AccountSession::checkCredential(const MailCredential& credential,
                                                                         const MailAccount& account) {
    const auto* password = credential.as<MailCredential::Password>();
    // Credentials other than passwords pass through unchanged.
    if (password == nullptr) return credential;
    // An account set up for OAuth must not send a stored password, so the user is told to sign in
    // again.
    if (const auto provider = account.authMethod().oauthProvider()) {
        return std::unexpected(MailError::authenticationFailed(
            std::string("This account signs in with") + " " + std::string(provider->displayName()) +
            ". Sign in again in Settings ▸ Accounts."));
    }
    // A password field whose text parses as a token set is refused here, before the tokens could
    // go to the server as a password.
    if (OAuthTokenSet::fromSerialized(password->password)) {
        return std::unexpected(MailError::authenticationFailed(
            "This account signs in with a sign-in token, not a password. Enter the password again in "
            "Settings ▸ Accounts."));
    }
    // The view points into the account's own string, which outlives the call.
    std::optional<std::string_view> preset;
    if (account.presetID) preset = *account.presetID;
    return MailCredential::password(AppPassword::cleaned(password->password, preset));
}

// A rejected credential is handed on to the provider, which can then tell a repeat from a first
// request. Its answer is checked against the account before anyone uses it.
AccountSession::Task<MailCredential> AccountSession::signInCredential(std::optional<MailCredential> rejected) {
    auto asking = credentials_(std::move(rejected));
    auto credential = co_await std::move(asking);
    if (!credential) co_return std::unexpected(fromCredentialError(credential.error()));
    auto checked = checkCredential(*credential, account_);
    if (!checked) co_return std::unexpected(failure(std::move(checked.error())));
    co_return std::move(*checked);
}

AccountSession::CredentialSource AccountSession::credentialSource() {
    // The source captures this, so it must not be used after the session is gone.
    return [this](std::optional<MailCredential> rejected) { return signInCredential(std::move(rejected)); };
}

// --- Connection set-up ---

AccountSession::Task<AccountSession::Connection> AccountSession::openIMAP(MailAccount account,
                                                                          MailCredential credential,
                                                                          TransportFactory transportFactory,
                                                                          std::optional<double> readTimeout,
                                                                          Clock* clock, IMAPClient::StallHook stall) {
    const auto executor = co_await asio::this_coro::executor;
    // The parameters are taken by value, so this reference points into the coroutine's own copy of
    // the account and stays valid across every await.
    const ServerSettings& settings = account.imap;
    // Without encryption only a loopback host is allowed. The check comes before the connect, so
    // nothing reaches any other host.
    if (settings.security == ConnectionSecurity::none && !ConnectionSecurity::isLoopbackHost(settings.host)) {
        co_return std::unexpected(failure(MailError::insecureConnection(settings.host)));
    }
    // One deadline from the connect for the whole sign-in: a server that keeps each step going a
    // byte at a time gets no fresh time for the next.
    std::optional<Clock::TimePoint> signInUntil;
    // Without a clock there is no overall deadline.
    if (clock != nullptr)
        signInUntil = clock->monotonicNow() + std::chrono::duration_cast<Clock::Duration>(
                                                  std::chrono::duration<double>(signInSeconds));
    auto connecting = transportFactory(settings.host, settings.port, settings.security);
    auto transport = co_await std::move(connecting);
    if (!transport) co_return std::unexpected(Error{std::move(transport.error())});
    // Both pointers are kept: commands go through the client, while closing and read time-outs go
    // through the transport.
    Connection connection{std::make_shared<IMAPClient>(*transport, clock), *transport};
    connection.client->setOverallDeadline(signInUntil);
    if (stall) connection.client->setStallHook(stallSeconds, std::move(stall));

    if (readTimeout) {
        if (auto* adjustable = dynamic_cast<ReadTimeoutAdjustable*>(connection.transport.get())) {
            // The request can only shorten the time-out: asking for 10 s of a transport set to 60
            // s gives 10, but one already at 5 s keeps 5. A transport that cannot be adjusted is
            // left alone.
            adjustable->setReadTimeout(std::min(*readTimeout, adjustable->readTimeout()));
        }
    }

    // The order matters: greeting, capabilities, the TLS upgrade, and only then the secret, so
    // that with STARTTLS the credential is never sent in the clear. The lambda captures by
    // reference and therefore has to be awaited within this function.
    auto signIn = [&]() -> Task<void> {
        IMAPClient& client = *connection.client;
        auto starting = client.start();
        if (auto started = co_await std::move(starting); !started) co_return std::unexpected(started.error());
        // A greeting may already have listed the capabilities, which saves this round trip.
        if (client.capabilities().empty()) {
            auto asking = client.capability();
            if (auto asked = co_await std::move(asking); !asked) co_return std::unexpected(asked.error());
        }
        if (settings.security == ConnectionSecurity::startTLS) {
            auto upgrading = client.startTLS(settings.host);
            if (auto upgraded = co_await std::move(upgrading); !upgraded) co_return std::unexpected(upgraded.error());
        }
        if (const auto* token = credential.as<MailCredential::OAuth2>()) {
            auto signing = client.authenticateXOAuth2(account.username, token->accessToken);
            co_return co_await std::move(signing);
        }
        const auto* password = credential.as<MailCredential::Password>();
        auto signing = client.login(account.username, password->password);
        co_return co_await std::move(signing);
    };
    // A default expected<void> holds success, but each path below assigns it. The clean-up stands
    // after the try block because co_await is not allowed inside a catch handler.
    std::expected<void, Error> signedIn;
    try {
        auto running = signIn();
        signedIn = co_await std::move(running);
    } catch (...) {
        signedIn = std::unexpected(fromException(std::current_exception()));
    }
    if (!signedIn) {
        // After a cancellation this coroutine can no longer await the close, so it is spawned on
        // its own; otherwise the close is finished before the error is returned.
        if (isCancellation(signedIn.error())) {
            asio::co_spawn(executor, closeQuietly(connection.transport), asio::detached);
        } else {
            auto closing = closeQuietly(connection.transport);
            co_await std::move(closing);
        }
        co_return std::unexpected(std::move(signedIn.error()));
    }
    // The deadline covers the sign-in alone. Left in place, it would cut off later commands on a
    // healthy connection.
    connection.client->setOverallDeadline(std::nullopt);
    co_return connection;
}

AccountSession::Task<std::shared_ptr<IMAPClient>> AccountSession::connectIMAP(MailAccount account,
                                                                              MailCredential credential,
                                                                              TransportFactory transportFactory,
                                                                              std::optional<double> readTimeout,
                                                                              Clock* clock) {
    // Same set-up as for the session's own connection, but no stall hook is passed and only the
    // client is handed out.
    auto opening =
        openIMAP(std::move(account), std::move(credential), std::move(transportFactory), readTimeout, clock);
    auto opened = co_await std::move(opening);
    if (!opened) co_return std::unexpected(std::move(opened.error()));
    co_return std::move(opened->client);
}

AccountSession::Task<std::shared_ptr<SMTPClient>> AccountSession::connectSMTP(MailAccount account,
                                                                              MailCredential credential,
                                                                              TransportFactory transportFactory) {
    const auto executor = co_await asio::this_coro::executor;
    // As in openIMAP, this refers to the coroutine's own copy of the account.
    const ServerSettings& settings = account.smtp;
    if (settings.security == ConnectionSecurity::none && !ConnectionSecurity::isLoopbackHost(settings.host)) {
        co_return std::unexpected(failure(MailError::insecureConnection(settings.host)));
    }
    auto connecting = transportFactory(settings.host, settings.port, settings.security);
    auto transport = co_await std::move(connecting);
    if (!transport) co_return std::unexpected(Error{std::move(transport.error())});
    auto client = std::make_shared<SMTPClient>(*transport);

    const auto* token = credential.as<MailCredential::OAuth2>();
    const auto* password = credential.as<MailCredential::Password>();
    // An access token takes precedence over a password. The flag passed to open below tells it
    // which of the two the secret is.
    std::string secret = token != nullptr ? token->accessToken : password->password;
    std::expected<void, Error> opened;
    try {
        auto opening = client->open(settings.host, settings.security, account.username, std::move(secret),
                                    token != nullptr, std::string(smtpClientName));
        auto result = co_await std::move(opening);
        if (!result) opened = std::unexpected(Error{std::move(result.error())});
    } catch (...) {
        opened = std::unexpected(fromException(std::current_exception()));
    }
    if (!opened) {
        // The close follows the same rule as in openIMAP: detached after a cancellation, awaited
        // otherwise.
        if (isCancellation(opened.error())) {
            asio::co_spawn(executor, closeQuietly(*transport), asio::detached);
        } else {
            auto closing = closeQuietly(*transport);
            co_await std::move(closing);
        }
        co_return std::unexpected(std::move(opened.error()));
    }
    co_return client;
}

// --- Housekeeping ---

void AccountSession::setConnection(Connection connection) {
    // Replace imap_ through this method only, so that connected_, an atomic that can be read off
    // the strand, keeps agreeing with it. An empty Connection means there is none.
    imap_ = std::move(connection);
    connected_.store(imap_.client != nullptr);
}

bool AccountSession::recentNetworkChange() const {
    // With no change on record the answer is false. If the clock was set back, the elapsed time is
    // negative and the change still counts as recent.
    return networkChangedAt_ && seconds(clock_->now(), *networkChangedAt_) < recentChangeWindow;
}

asio::awaitable<void> AccountSession::networkDidChange() {
    auto job = [this]() -> Task<void> {
        // The time is noted even without a connection, so that the next one opened gets the short
        // read time-out.
        networkChangedAt_ = clock_->now();
        if (imap_.client) {
            auto transport = imap_.transport;
            // The connection is forgotten before the close is awaited, so an operation that starts
            // meanwhile opens a new one instead of picking up the old. This does not wait for
            // lock_.
            setConnection({});
            auto closing = closeQuietly(std::move(transport));
            co_await std::move(closing);
        }
        co_return std::expected<void, Error>{};
    };
    auto running = onStrand(std::move(job));
    (void)co_await std::move(running);
}

asio::awaitable<bool> AccountSession::closeIfIdle(Date now, double idleLimit) {
    auto job = [this, now, idleLimit]() -> Task<bool> {
        // A session that has no connection, or has not yet completed an operation, has nothing to
        // close.
        if (!imap_.client || !lastUsed_) co_return false;
        // Idle time equal to the limit is enough to close.
        if (seconds(now, *lastUsed_) < idleLimit) co_return false;
        auto closing = disconnect();
        co_await std::move(closing);
        co_return true;
    };
    auto running = onStrand(std::move(job));
    auto closed = co_await std::move(running);
    // An error on the way counts as not closed.
    co_return closed.value_or(false);
}

asio::awaitable<void> AccountSession::disconnect() {
    auto job = [this]() -> Task<void> {
        // Holding lock_ lets its current holder finish before the logout is sent. If the wait for
        // it fails, the connection stays as it is.
        auto waiting = lock_.lock();
        auto guard = co_await std::move(waiting);
        if (!guard) co_return std::unexpected(Error{TransportError{guard.error()}});
        // The copy keeps client and transport alive during the logout, even if networkDidChange
        // empties imap_ meanwhile.
        if (Connection connection = imap_; connection.client) {
            try {
                auto leaving = connection.client->logout();
                (void)co_await std::move(leaving);
            } catch (...) {
                // co_await is not allowed in a handler, so the close is spawned.
                asio::co_spawn(strand_, closeQuietly(connection.transport), asio::detached);
            }
            // Only the connection that was logged out is forgotten, not one that took its place
            // during the wait.
            if (imap_.client == connection.client) setConnection({});
        }
        co_return std::expected<void, Error>{};
    };
    auto running = onStrand(std::move(job));
    (void)co_await std::move(running);
}

asio::awaitable<std::set<std::string>> AccountSession::capabilities() {
    auto job = [this]() -> Task<std::set<std::string>> {
        // Without a connection the set is empty; none is opened for the question.
        co_return imap_.client ? imap_.client->capabilities() : std::set<std::string>{};
    };
    auto running = onStrand(std::move(job));
    auto result = co_await std::move(running);
    co_return result.value_or(std::set<std::string>{});
}

// --- The reconnect-and-retry wrapper ---

AccountSession::Task<AccountSession::Connection> AccountSession::openConnection(bool recentChange) {
    std::optional<double> readTimeout;
    if (recentChange) readTimeout = recentChangeReadTimeout;
    std::function<Task<Connection>(MailCredential)> open = [this, readTimeout](MailCredential credential) {
        // The hook holds only a weak pointer, so a client that outlives the session reports its
        // stall to nobody instead of to a dead object.
        IMAPClient::StallHook stall = [self = std::weak_ptr<AccountSession*>(self_)](bool stalled,
                                                                                      std::optional<double> left) {
            if (const auto session = self.lock()) (*session)->noteStall(stalled, left);
        };
        // account_ and transportFactory_ are copied afresh on each call, so a second try with a
        // new credential does not depend on what the first one used up.
        return openIMAP(account_, std::move(credential), transportFactory_, readTimeout, clock_.get(),
                        std::move(stall));
    };
    auto opening = openWithCredentialRefresh<Connection>(credentialSource(), std::move(open));
    co_return co_await std::move(opening);
}

void AccountSession::noteStall(bool stalled, std::optional<double> secondsLeft) {
    // Only changes are passed on, so callers may report the same state repeatedly; the end of
    // every operation does so.
    if (stalled == stalled_) return;
    stalled_ = stalled;
    if (!stallHandler_) return;
    // A date is given only for a stall whose remaining time is known. With 20 s left it is the
    // current time plus 20 s.
    std::optional<Date> givenUpBy;
    if (stalled && secondsLeft)
        givenUpBy = clock_->now() +
                    std::chrono::duration_cast<Date::duration>(std::chrono::duration<double>(*secondsLeft));
    stallHandler_(stalled, givenUpBy);
}

AccountSession::Task<void> AccountSession::runWithConnection(ErasedBody body) {
    // However the operation ends, a stall of its server ends with it.
    struct StallEnd {
        AccountSession& session;
        ~StallEnd() { session.noteStall(false, std::nullopt); }
    } stallEnd{*this};
    // The loop makes at most two attempts, and this flag marks the second.
    bool retried = false;
    // The attempt before this one ended in a whole read time-out of silence: the repeat's connection
    // is noticed quickly if it is as dead as that one, as after a network change, so a silent
    // server costs one wait and a short one, not two whole waits.
    bool afterSilence = false;
    for (;;) {
        const bool recentChange = recentNetworkChange() || afterSilence;
        // The copy keeps the client alive while the body runs, even if networkDidChange drops the
        // connection under it.
        Connection connection = imap_;
        if (!connection.client) {
            // The gate bounds connection set-ups, not open connections: the slot goes back as soon
            // as the opening has ended, whichever way.
            auto opening = ConnectionGate::withConnection(connectionGate_, openConnection(recentChange));
            auto opened = co_await std::move(opening);
            // A failure to open is final here; only a failure of the body on an open connection
            // leads to a repeat.
            if (!opened) co_return std::unexpected(std::move(opened.error()));
            connection = std::move(*opened);
            // Stored before the body runs, so that the connection stays for later operations even
            // if this one is refused.
            setConnection(connection);
        }

        auto* adjustable = dynamic_cast<ReadTimeoutAdjustable*>(connection.transport.get());
        double savedTimeout = defaultReadTimeout;
        if (adjustable != nullptr) {
            savedTimeout = adjustable->readTimeout();
            if (recentChange) adjustable->setReadTimeout(std::min(recentChangeReadTimeout, savedTimeout));
        }
        // The mark is cleared for each attempt, so that the question after a failure is about this
        // body and not an earlier operation on the same connection.
        connection.client->resetNonIdempotentMark();

        std::expected<void, Error> result;
        try {
            // The body may be called a second time with a different client, so it must not keep
            // the client or anything selected on it between calls.
            auto attempt = body(*connection.client);
            result = co_await std::move(attempt);
        } catch (...) {
            result = std::unexpected(fromException(std::current_exception()));
        }

        if (result) {
            lastUsed_ = clock_->now();
            if (recentChange) {
                // The success shows that the network works again, so later operations need no
                // short time-out.
                networkChangedAt_.reset();
                if (adjustable != nullptr) {
                    // A connection opened during the recent-change window already has the short
                    // time-out from openIMAP, so savedTimeout may be that short value. Putting it
                    // back would keep the connection impatient for good, hence the default in that
                    // case.
                    adjustable->setReadTimeout(savedTimeout > recentChangeReadTimeout ? savedTimeout
                                                                                       : defaultReadTimeout);
                }
            }
            co_return result;
        }

        const bool mayHaveChanged = connection.client->sentNonIdempotentCommand();
        Error error = std::move(result.error());
        // An answer such as a refused command says nothing against the connection, so it is kept
        // and the error is returned at once.
        if (!isDroppedConnection(error)) co_return std::unexpected(std::move(error));

        // The connection is gone: forget it (unless something else already replaced it) and close
        // it. A cancelled coroutine cannot await anything more, so its close runs on its own.
        if (imap_.client == connection.client) setConnection({});
        // Only a cancellation of this task stops the repeat: a socket closed under a read can
        // report operation_aborted too.
        const auto state = co_await asio::this_coro::cancellation_state;
        const bool cancelled = state.cancelled() != asio::cancellation_type::none;
        if (cancelled) {
            asio::co_spawn(strand_, closeQuietly(connection.transport), asio::detached);
        } else {
            auto closing = closeQuietly(connection.transport);
            co_await std::move(closing);
        }
        // A command that changes something on the server may have taken effect before the
        // connection went, and a repeat could apply it twice. The caller is told that the outcome
        // is unknown, and this check must stay ahead of the repeat.
        if (mayHaveChanged) co_return std::unexpected(failure(MailError::outcomeUnknown(std::string(outcomeUnknownText))));
        // A server that trickled a command past its deadline would trickle the repeat as well:
        // the failure goes to the caller now, so that the account says so and retries later.
        if (connection.client->commandDeadlinePassed()) co_return std::unexpected(std::move(error));
        if (!retried && !cancelled) {
            retried = true;
            // The pointer looks into error, so error may be moved only on the paths that return.
            const MailError* mail = mailErrorOf(error);
            afterSilence = mail != nullptr && mail->is<MailError::Timeout>();
            noteStall(false, std::nullopt);  // the gone connection's stall is not the new one's
            continue;
        }
        // Reached after the second failure or a cancellation, with the error of the latest
        // attempt.
        co_return std::unexpected(std::move(error));
    }
}

AccountSession::Task<void> AccountSession::selectIfNeeded(IMAPClient& client, const std::string& mailbox) {
    // This saves a round trip when the mailbox is already open. A new connection has none
    // selected, so a body that calls this first also works when it is repeated.
    if (client.selectedMailbox() == mailbox) co_return std::expected<void, Error>{};
    auto selecting = client.select(mailbox);
    auto selected = co_await std::move(selecting);
    if (!selected) co_return std::unexpected(std::move(selected.error()));
    co_return std::expected<void, Error>{};
}

void AccountSession::sortNewestFirst(std::vector<MessageSummary>& summaries) {
    // The stable sort keeps messages that compare equal in the order they came in.
    std::stable_sort(summaries.begin(), summaries.end(), MessageSummary::newestFirst);
}

}  // namespace corvane
