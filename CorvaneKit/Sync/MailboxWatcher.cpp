/*
 * Runs the watch loop of one mailbox as a coroutine on the watcher's strand. Each turn of the loop
 * opens a signed-in connection, examines the mailbox and repeats IDLE rounds, awaiting the owner's
 * callbacks between them; a failure sets a delay and leads to the next turn. Stopping shares that
 * strand, so the two interleave only where one of them awaits, and the loop therefore checks for
 * its end again after such points. The held task says which run is current, and the held
 * connection is what stopping can close. State, retry time and failure class sit behind a mutex
 * for readers on other threads.
 */
#include "Sync/MailboxWatcher.h"

#include <asio/bind_cancellation_slot.hpp>
#include <asio/cancellation_signal.hpp>
#include <asio/co_spawn.hpp>
#include <asio/error.hpp>
#include <asio/this_coro.hpp>

#include <algorithm>
#include <chrono>
#include <exception>
#include <random>
#include <system_error>

#include "Protocols/IMAPClient.h"
#include "Protocols/LoginRefusal.h"
#include "Protocols/MailErrorText.h"
#include "SignIn/BackoffPolicy.h"
#include "Sync/AccountSession.h"
#include "Sync/ConnectionGate.h"

namespace corvane {

// One run of the watch loop. stop() marks it cancelled and emits its signal, which ends a retry
// sleep at once; a pending IDLE read ends when the connection is closed.
struct MailboxWatcher::Task {
    // Bound to the loop's coroutine in start(). A signal serves one slot, so each run gets a Task
    // of its own. Emit it on the strand only, as stop() does.
    asio::cancellation_signal signal;
    // Stays true for this run even when a later start() sets stopped_ back to false, so an old
    // loop still winding down cannot take itself for the new one.
    bool cancelled = false;
};

namespace {

using Error = IMAPClientError;

// Goes through a floating-point duration so that a jittered delay such as 1.5 s does not lose its
// fraction to whole seconds.
Clock::Duration durationOf(double seconds) {
    return std::chrono::duration_cast<Clock::Duration>(std::chrono::duration<double>(seconds));
}

// Turns an exception into the error type the loop handles, so that a throw is classified and
// retried like a returned failure. A system_error keeps its code; anything else becomes the
// general `failed` code.
Error errorFromException(std::exception_ptr exception) {
    try {
        std::rethrow_exception(exception);
    } catch (const std::system_error& error) {
        return Error{TransportError{error.code()}};
    } catch (...) {
        return Error{TransportError{std::error_code(make_error_code(AsyncErrc::failed))}};
    }
}

// What the owner is shown: a mail error's own sentence (a refused sign-in in words), else the
// user's words for the failure.
std::string reasonText(const Error& error) {
    if (const MailError* mail = mailErrorOf(error)) return LoginRefusal::inWords(*mail).value_or(mail->errorDescription());
    return MailErrorText::message(error);
}

// The credential check of a session, over the watcher's own source and account.
AccountSession::Task<MailCredential> askCredential(CredentialProvider credentials, MailAccount account,
                                                   std::optional<MailCredential> rejected) {
    // `credentials` is a by-value parameter and lives in this coroutine's frame. That matters when
    // the provider is itself a coroutine lambda, whose captures are read through the closure while
    // it runs.
    auto asking = credentials(std::move(rejected));
    auto credential = co_await std::move(asking);
    if (!credential) {
        co_return std::unexpected(std::visit(
            [](const auto& value) { return AccountSession::Error{TransportError{value}}; }, credential.error()));
    }
    // The credential is checked against the account before any connection uses it; a mismatch
    // comes back as a session failure.
    auto checked = AccountSession::checkCredential(*credential, account);
    if (!checked) co_return std::unexpected(AccountSession::failure(std::move(checked.error())));
    co_return std::move(*checked);
}

// Opens through `inner` and keeps the transport, which the watcher closes itself on stop().
asio::awaitable<std::expected<std::shared_ptr<MailTransport>, TransportError>> connectKeeping(
    TransportFactory inner, std::shared_ptr<std::shared_ptr<MailTransport>> kept, std::string host, std::int64_t port,
    ConnectionSecurity security) {
    // `inner` stays in this frame until the connection attempt has ended, for the same reason as
    // the provider in askCredential().
    auto connecting = inner(std::move(host), port, security);
    auto transport = co_await std::move(connecting);
    // Only a successful connection is kept. When a second sign-in opens another one, it replaces
    // the first, so the box ends up holding the latest transport.
    if (transport) *kept = *transport;
    co_return transport;
}

}  // namespace

// An empty clock or random source is replaced here, so the loop uses both without checking. The
// gate stays a plain pointer that the watcher does not own.
MailboxWatcher::MailboxWatcher(asio::any_io_executor executor, MailAccount account, std::string mailbox,
                               CredentialProvider credentials, TransportFactory transportFactory, Options options,
                               StateCallback onState, Callback onChange, Callback onFlagsChange)
    : strand_(asio::make_strand(executor)),
      account_(std::move(account)),
      mailbox_(std::move(mailbox)),
      credentials_(std::move(credentials)),
      transportFactory_(std::move(transportFactory)),
      reissueInterval_(options.reissueInterval),
      onState_(std::move(onState)),
      onChange_(std::move(onChange)),
      onFlagsChange_(std::move(onFlagsChange)),
      clock_(options.clock ? std::move(options.clock) : std::make_shared<SystemClock>()),
      connectionGate_(options.connectionGate),
      retryJitter_(options.retryJitter),
      random_(options.random ? std::move(options.random) : RandomSource(&MailboxWatcher::uniformRandom)) {}

MailboxWatcher::~MailboxWatcher() = default;

std::shared_ptr<MailboxWatcher> MailboxWatcher::create(asio::any_io_executor executor, MailAccount account,
                                                       std::string mailbox, CredentialProvider credentials,
                                                       TransportFactory transportFactory, Options options,
                                                       StateCallback onState, Callback onChange,
                                                       Callback onFlagsChange) {
    // The constructor is private, which rules out make_shared. The shared_ptr is essential:
    // start(), stop() and run() call shared_from_this() to keep the watcher alive across their
    // awaits.
    return std::shared_ptr<MailboxWatcher>(new MailboxWatcher(
        std::move(executor), std::move(account), std::move(mailbox), std::move(credentials),
        std::move(transportFactory), std::move(options), std::move(onState), std::move(onChange),
        std::move(onFlagsChange)));
}

std::shared_ptr<MailboxWatcher> MailboxWatcher::create(asio::any_io_executor executor, MailAccount account,
                                                       std::string mailbox, PasswordProvider password,
                                                       TransportFactory transportFactory, double reissueInterval,
                                                       std::shared_ptr<Clock> clock, StateCallback onState,
                                                       Callback onChange, Callback onFlagsChange) {
    // Adapts the plain password function to the credential interface. The rejected credential is
    // ignored: a password source has nothing to refresh, so it is simply asked again.
    CredentialProvider credentials =
        [password = std::move(password)](
            std::optional<MailCredential>) -> asio::awaitable<std::expected<MailCredential, CredentialError>> {
        auto text = password();
        if (!text) co_return std::unexpected(std::move(text.error()));
        co_return MailCredential::password(std::move(*text));
    };
    Options options;
    options.reissueInterval = reissueInterval;
    options.clock = std::move(clock);
    return create(std::move(executor), std::move(account), std::move(mailbox), std::move(credentials),
                  std::move(transportFactory), std::move(options), std::move(onState), std::move(onChange),
                  std::move(onFlagsChange));
}

// --- Public state ---

MailboxWatcher::State MailboxWatcher::state() const {
    // Copied under the lock, because setState() may replace the variant and its strings on the
    // strand at the same time.
    std::lock_guard lock(publicMutex_);
    return state_;
}

std::optional<Date> MailboxWatcher::nextRetryAt() const {
    std::lock_guard lock(publicMutex_);
    return nextRetryAt_;
}

std::optional<SyncFailureKind> MailboxWatcher::lastFailureKind() const {
    std::lock_guard lock(publicMutex_);
    return lastFailureKind_;
}

// --- Retry delays ---

std::optional<double> MailboxWatcher::retryDelay(const IMAPClientError& error) {
    // The count is read before it is raised, so the first failure in a row uses attempt 0 and the
    // second attempt 1. From the 31st on the attempt stays at 30. A credentials failure returns
    // before the count is touched.
    const SyncFailureKind kind = syncFailureKind(error);
    if (kind == SyncFailureKind::credentials) return std::nullopt;
    // The sync's own back-off classes, unjittered here: the loop spreads the delay itself.
    const auto attempt = static_cast<int>(std::clamp<std::int64_t>(consecutiveFailures_, 0, 30));
    // Stops at the largest value, since overflowing a signed integer is undefined.
    if (consecutiveFailures_ < INT64_MAX) ++consecutiveFailures_;
    return BackoffPolicy::forKind(kind).delay(attempt, 0.5);
}

double MailboxWatcher::jittered(double delay, double random, double jitter) {
    // Anything not above 0 (NaN included) counts as the low end.
    const double unit = random > 0 ? 2 * std::min(random, 1.0) - 1 : -1;
    // `unit` runs from -1 to 1. With a delay of 60 and a jitter of 0.2, a draw of 0 gives 48, 0.5
    // gives 60 and 1 gives 72. A delay of 1 with a draw of 0 would give 0.8 and is raised to 1.
    return std::max(1.0, delay * (1 + unit * jitter));
}

double MailboxWatcher::uniformRandom() {
    // A double holds each whole number up to 2^53 exactly, so the division below starts from an
    // exact value. The distribution includes both ends, which makes 0.0 and 1.0 possible results.
    constexpr std::uint64_t steps = std::uint64_t{1} << 53;
    // One generator per thread, so watchers on different threads need no lock to draw.
    thread_local std::mt19937_64 generator{std::random_device{}()};
    std::uniform_int_distribution<std::uint64_t> draw(0, steps);
    return static_cast<double>(draw(generator)) / static_cast<double>(steps);
}

// --- Start and stop ---

asio::awaitable<void> MailboxWatcher::start(double delay) {
    auto self = shared_from_this();
    auto starting = runOn(strand_, [self, delay] {
        // A held task means a run is already current; a second start() then changes nothing, not
        // even its delay.
        if (self->task_) return;
        self->stopped_ = false;
        auto task = std::make_shared<Task>();
        self->task_ = task;
        // The loop is spawned, not awaited, so start() returns while it runs. The completion
        // handler holds the watcher and the task: the signal must outlive the coroutine bound to
        // its slot, even after stop() has let go of task_.
        asio::co_spawn(self->strand_, self->run(task, delay),
                       asio::bind_cancellation_slot(task->signal.slot(), [self, task](std::exception_ptr) {}));
    });
    (void)co_await std::move(starting);
}

asio::awaitable<void> MailboxWatcher::stop() {
    auto self = shared_from_this();
    auto job = [self]() -> asio::awaitable<void> {
        // Set before anything is awaited, so that a loop resuming while the connection closes
        // already sees that it must end and treats the broken read as a stop, not as a failure.
        self->stopped_ = true;
        // Moving the pointer out leaves task_ empty, so a later start() can begin a new run even
        // if the old loop has not finished yet.
        if (auto task = std::move(self->task_)) {
            task->cancelled = true;
            task->signal.emit(asio::cancellation_type::terminal);
        }
        if (Connection connection = self->client_; connection.client) {
            // Forgotten before the close is awaited: the loop compares client_ with its own
            // connection and skips the logout when they differ.
            self->client_ = {};
            auto closing = self->closeConnection(std::move(connection));
            co_await std::move(closing);
        }
        // Reports nothing if the state is `Stopped` already, as it is for a watcher that was never
        // started.
        auto reporting = self->setState(Stopped{});
        co_await std::move(reporting);
    };
    auto stopping = runOn(strand_, std::move(job));
    (void)co_await std::move(stopping);
}

// --- The loop ---

bool MailboxWatcher::shouldEnd(const Task& task) const { return stopped_ || task.cancelled; }

asio::awaitable<void> MailboxWatcher::setState(State state) {
    {
        std::lock_guard lock(publicMutex_);
        // Equal states are reported once. Each IDLE round sets `Idling` again, but the owner hears
        // of it only when the state before was another one.
        if (state_ == state) co_return;
        state_ = state;
    }
    // Called after the lock is released: the callback may read state() or nextRetryAt(), which
    // take the same non-recursive mutex. Awaiting it also lets other work on the strand run, so
    // callers check for a stop afterwards.
    if (onState_) {
        auto reporting = onState_(std::move(state));
        co_await std::move(reporting);
    }
}

asio::awaitable<void> MailboxWatcher::closeConnection(Connection connection) {
    if (!connection.transport) co_return;
    try {
        auto closing = connection.transport->close();
        (void)co_await std::move(closing);
    } catch (...) {
        // Closing is best effort; the connection is forgotten either way.
    }
}

void MailboxWatcher::dropClient(const Connection& connection) {
    // Clears only the connection passed in. A session that ends late must not drop the one a newer
    // run has stored.
    if (client_.client == connection.client) client_ = {};
}

asio::awaitable<void> MailboxWatcher::run(std::shared_ptr<Task> task, double delay) {
    // The loop checks for cancellation itself, so that a cancelled wait returns instead of throwing.
    co_await asio::this_coro::throw_if_cancelled(false);
    auto self = shared_from_this();
    if (delay > 0) {
        auto sleeping = clock_->sleep(durationOf(delay));
        (void)co_await std::move(sleeping);
    }
    // False for the first session only, so the owner gets no change notice for a gap in watching
    // that never was.
    bool reconnect = false;
    while (!shouldEnd(*task)) {
        std::expected<bool, Error> outcome;
        try {
            auto session = idleSession(task, reconnect);
            outcome = co_await std::move(session);
        } catch (...) {
            outcome = std::unexpected(errorFromException(std::current_exception()));
        }
        if (outcome) {
            // True means the session ended because of a stop; `continue` goes back to the loop
            // condition, which ends the run.
            if (*outcome) {
                consecutiveFailures_ = 0;
                reconnect = true;
                continue;
            }
            auto reporting = setState(Unsupported{});
            co_await std::move(reporting);
            co_return;
        }
        // A failure that arrives while stopping is the stop's own doing, so it is neither counted
        // nor shown.
        if (shouldEnd(*task)) break;

        const Error& error = outcome.error();
        const std::string reason = reasonText(error);
        {
            std::lock_guard lock(publicMutex_);
            lastFailureKind_ = syncFailureKind(error);
        }
        const std::optional<double> delaySeconds = retryDelay(error);
        if (!delaySeconds) {
            const MailError* mail = mailErrorOf(error);
            const auto* refusal = mail != nullptr ? mail->as<MailError::AuthenticationFailed>() : nullptr;
            // Prefers the text carried by the refusal itself; other credential failures show the
            // general reason.
            auto reporting = setState(AuthenticationFailed{refusal != nullptr ? refusal->text : reason});
            co_await std::move(reporting);
            // The report above was awaited, so a stop() and start() may have put a newer task
            // here; only this run's own is released. Releasing it lets the owner start the watcher
            // again.
            if (task_ == task) task_.reset();
            co_return;
        }
        const double wait = jittered(*delaySeconds, random_(), retryJitter_);
        {
            std::lock_guard lock(publicMutex_);
            // Set before the state is reported, so that an owner told of `WaitingToRetry` can
            // already read the time.
            nextRetryAt_ = clock_->now() + std::chrono::duration_cast<Date::duration>(durationOf(wait));
        }
        auto reporting = setState(WaitingToRetry{reason});
        co_await std::move(reporting);
        // A stop() during the report has already emitted its signal, which is not repeated for a
        // sleep begun later. Without this check the loop could sleep out the whole delay.
        if (!shouldEnd(*task)) {
            auto sleeping = clock_->sleep(durationOf(wait));
            (void)co_await std::move(sleeping);
        }
        {
            std::lock_guard lock(publicMutex_);
            nextRetryAt_.reset();
        }
        reconnect = true;
    }
    // Cancelled without stop(): still say so, unless a newer run has taken over.
    if (!stopped_ && task_ == task) {
        auto reporting = setState(Stopped{});
        co_await std::move(reporting);
    }
}

asio::awaitable<std::expected<MailboxWatcher::Connection, IMAPClientError>> MailboxWatcher::open() {
    AccountSession::CredentialSource source = [credentials = credentials_,
                                               account = account_](std::optional<MailCredential> rejected) {
        return askCredential(credentials, account, std::move(rejected));
    };
    // A shared box, because the transport is created deep inside the session's opening, which
    // hands back only the client. connectKeeping() fills it and the last line reads it.
    auto kept = std::make_shared<std::shared_ptr<MailTransport>>();
    TransportFactory factory = [inner = transportFactory_, kept](std::string host, std::int64_t port,
                                                                 ConnectionSecurity security) {
        return connectKeeping(inner, kept, std::move(host), port, security);
    };
    std::function<AccountSession::Task<std::shared_ptr<IMAPClient>>(MailCredential)> openIMAP =
        [account = account_, factory, clock = clock_.get()](MailCredential credential) {
            // The clock goes in as a plain pointer. It stays valid because the watcher owns the
            // clock and run() holds the watcher for as long as this is awaited.
            return AccountSession::connectIMAP(account, std::move(credential), factory, std::nullopt, clock);
        };
    auto opening = AccountSession::openWithCredentialRefresh<std::shared_ptr<IMAPClient>>(std::move(source),
                                                                                          std::move(openIMAP));
    auto client = co_await std::move(opening);
    if (!client) co_return std::unexpected(std::move(client.error()));
    co_return Connection{std::move(*client), *kept};
}

asio::awaitable<std::expected<bool, IMAPClientError>> MailboxWatcher::idleSession(std::shared_ptr<Task> task,
                                                                                  bool reconnect) {
    auto connecting = setState(Connecting{});
    co_await std::move(connecting);

    // The gate bounds sign-ins only: its slot goes back as soon as the opening has ended.
    std::expected<Connection, Error> opened;
    try {
        // open() only creates the awaitable; an asio awaitable does not run before it is awaited,
        // so no sign-in begins at this call.
        auto opening = ConnectionGate::withConnection(connectionGate_, open());
        opened = co_await std::move(opening);
    } catch (...) {
        opened = std::unexpected(errorFromException(std::current_exception()));
    }
    if (!opened) co_return std::unexpected(std::move(opened.error()));

    const Connection connection = std::move(*opened);
    // stop() may have run during the opening, when client_ did not hold this connection yet. It
    // could not close it then, so that is done here.
    if (shouldEnd(*task)) {
        auto closing = closeConnection(connection);
        co_await std::move(closing);
        co_return true;
    }
    // From here on stop() can find the connection and close it, which is what ends a pending IDLE.
    client_ = connection;
    IMAPClient& client = *connection.client;

    // Ends the connection after a failure: quietly when the watcher is stopping.
    auto fail = [this, task, connection](Error error) -> asio::awaitable<std::expected<bool, Error>> {
        // The transport is closed before the error is returned, so a retry never starts with the
        // failed connection still held. The stop check comes after the close, as a stop() may
        // arrive while that is awaited.
        auto closing = closeConnection(connection);
        co_await std::move(closing);
        dropClient(connection);
        if (shouldEnd(*task)) co_return true;
        co_return std::unexpected(std::move(error));
    };

    if (!client.supports("IDLE")) {
        auto leaving = client.logout();
        (void)co_await std::move(leaving);
        dropClient(connection);
        // False is a result, not an error: run() then reports `Unsupported` and ends without a
        // retry.
        co_return false;
    }

    // EXAMINE selects the mailbox read-only, which is enough for watching it.
    auto examining = client.examine(mailbox_);
    auto examined = co_await std::move(examining);
    if (!examined) {
        auto failing = fail(std::move(examined.error()));
        co_return co_await std::move(failing);
    }
    // The run of failures goes on until an IDLE round has ended well: a server that fails every
    // connection right after EXAMINE (an unasked huge literal, say) is retried ever more slowly.
    {
        std::lock_guard lock(publicMutex_);
        lastFailureKind_.reset();
    }
    // Changes made while no connection was idling were not announced to this watcher, so after a
    // gap the owner is told to sync once in any case.
    if (reconnect) {
        auto notifying = onChange_();
        co_await std::move(notifying);
    }

    for (;;) {
        if (shouldEnd(*task)) {
            // stop() may have closed this connection already; otherwise say goodbye.
            if (client_.client == connection.client) {
                auto leaving = client.logout();
                (void)co_await std::move(leaving);
            }
            dropClient(connection);
            co_return true;
        }
        auto idlingState = setState(Idling{});
        co_await std::move(idlingState);

        // Computed anew for each round. With the default 600 seconds, a round begun at 10:00:00 is
        // due for renewal at 10:10:00.
        const Date deadline = clock_->now() + std::chrono::duration_cast<Date::duration>(durationOf(reissueInterval_));
        // The condition holds its own share of the clock and a copy of the deadline, so it depends
        // on no local of this loop turn.
        auto idling = client.idle([clock = clock_, deadline] { return clock->now() >= deadline; });
        auto change = co_await std::move(idling);
        if (!change) {
            auto failing = fail(std::move(change.error()));
            co_return co_await std::move(failing);
        }
        // A round that ended without an error proves the connection works, so the next failure
        // starts again from the shortest delay of its class.
        consecutiveFailures_ = 0;
        switch (*change) {
            case IMAPClient::IdleChange::none:
                break;
            case IMAPClient::IdleChange::flags: {
                // Awaited like the other notices: the next IDLE is not issued until the owner's
                // callback has finished, so a slow one delays the watching.
                auto notifying = onFlagsChange_ ? onFlagsChange_() : onChange_();
                co_await std::move(notifying);
                break;
            }
            case IMAPClient::IdleChange::messages: {
                auto notifying = onChange_();
                co_await std::move(notifying);
                break;
            }
        }
    }
}

}  // namespace corvane
