#pragma once
// Keeps one mailbox of one account in IMAP IDLE on a connection of its own and tells its owner
// when messages arrived or vanished, when only flags changed, and which state it is in. It never
// fetches or stores mail: the owner syncs through the account's session when told.
//
// A serialised object: every member runs on its strand. start() spawns the watch loop there;
// stop() cancels it, closes the connection and reports `stopped`. Failures are retried after a
// jittered delay of the sync's back-off for their class (a longer one after a temporary
// refusal), growing with each failure until an IDLE round has ended well; an authentication
// failure ends the loop until the owner starts the watcher again, and a server without IDLE ends
// it in `unsupported`.
#include <asio/any_io_executor.hpp>
#include <asio/awaitable.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>

#include "Accounts/MailAccount.h"
#include "Protocols/IMAPClientError.h"
#include "Protocols/MailTransport.h"
#include "SignIn/CredentialProvider.h"
#include "SignIn/SyncFailureKind.h"
#include "Support/Clock.h"
#include "Support/Date.h"
#include "Support/Strand.h"

namespace corvane {

class ConnectionGate;
class IMAPClient;

class MailboxWatcher : public std::enable_shared_from_this<MailboxWatcher> {
public:
    struct WaitingToRetry {
        std::string reason;
        friend bool operator==(const WaitingToRetry&, const WaitingToRetry&) = default;
    };
    struct AuthenticationFailed {
        std::string reason;
        friend bool operator==(const AuthenticationFailed&, const AuthenticationFailed&) = default;
    };
    struct Connecting {
        friend bool operator==(const Connecting&, const Connecting&) = default;
    };
    struct Idling {
        friend bool operator==(const Idling&, const Idling&) = default;
    };
    struct Unsupported {
        friend bool operator==(const Unsupported&, const Unsupported&) = default;
    };
    struct Stopped {
        friend bool operator==(const Stopped&, const Stopped&) = default;
    };
    using State = std::variant<WaitingToRetry, AuthenticationFailed, Connecting, Idling, Unsupported, Stopped>;

    using Callback = std::function<asio::awaitable<void>()>;
    using StateCallback = std::function<asio::awaitable<void>(State)>;
    // The password of a password-only watcher: returns at once, may fail.
    using PasswordProvider = std::function<std::expected<std::string, CredentialError>()>;
    // A double in [0, 1].
    using RandomSource = std::function<double()>;

    struct Options {
        ConnectionGate* connectionGate = nullptr;  // must outlive the watcher when given
        double reissueInterval = 600;              // seconds one IDLE may run before it is renewed
        double retryJitter = 0.2;                  // 0.2 spreads retry delays by +-20 %
        RandomSource random;                       // defaults to uniformRandom()
        std::shared_ptr<Clock> clock;              // defaults to the system clock
    };

    // Nothing runs until start(). `onFlagsChange` may be empty: flag changes then call `onChange`.
    static std::shared_ptr<MailboxWatcher> create(asio::any_io_executor executor, MailAccount account,
                                                  std::string mailbox, CredentialProvider credentials,
                                                  TransportFactory transportFactory, Options options,
                                                  StateCallback onState, Callback onChange,
                                                  Callback onFlagsChange = {});
    // A password-only watcher: no connection gate, jitter 0.2, uniformRandom().
    static std::shared_ptr<MailboxWatcher> create(asio::any_io_executor executor, MailAccount account,
                                                  std::string mailbox, PasswordProvider password,
                                                  TransportFactory transportFactory, double reissueInterval,
                                                  std::shared_ptr<Clock> clock, StateCallback onState,
                                                  Callback onChange, Callback onFlagsChange = {});
    ~MailboxWatcher();
    MailboxWatcher(const MailboxWatcher&) = delete;
    MailboxWatcher& operator=(const MailboxWatcher&) = delete;

    // Starts the watch loop after `delay` seconds (at once for 0 or less) unless a loop is held
    // already. Returns without waiting for the loop.
    asio::awaitable<void> start(double delay);
    // Returns once the loop is cancelled, the connection closed and `stopped` reported.
    asio::awaitable<void> stop();

    // --- Readable from any thread ---
    const MailAccount& account() const { return account_; }
    const std::string& mailbox() const { return mailbox_; }
    State state() const;
    // When the next connection attempt is due; present only while waiting to retry.
    std::optional<Date> nextRetryAt() const;
    // The class of the last failure; cleared once the mailbox has been examined.
    std::optional<SyncFailureKind> lastFailureKind() const;

    // The delay before the next attempt after `error`, before jitter: BackoffPolicy::forKind of
    // its class at the number of failures in a row (none after an authentication failure, which
    // leaves the failure count alone); counts the failure. Call on the strand.
    std::optional<double> retryDelay(const IMAPClientError& error);
    // `delay` spread by the jitter for a draw `random` in [0, 1]; never below one second.
    static double jittered(double delay, double random, double jitter);
    // 53 random bits scaled into the closed interval [0, 1].
    static double uniformRandom();

private:
    struct Connection {
        std::shared_ptr<IMAPClient> client;
        std::shared_ptr<MailTransport> transport;
    };
    struct Task;

    MailboxWatcher(asio::any_io_executor executor, MailAccount account, std::string mailbox,
                   CredentialProvider credentials, TransportFactory transportFactory, Options options,
                   StateCallback onState, Callback onChange, Callback onFlagsChange);

    asio::awaitable<void> run(std::shared_ptr<Task> task, double delay);
    // One connection's life: true when it ended because the watcher stopped, false when the
    // server cannot IDLE.
    asio::awaitable<std::expected<bool, IMAPClientError>> idleSession(std::shared_ptr<Task> task, bool reconnect);
    asio::awaitable<std::expected<Connection, IMAPClientError>> open();
    asio::awaitable<void> setState(State state);
    asio::awaitable<void> closeConnection(Connection connection);
    void dropClient(const Connection& connection);
    bool shouldEnd(const Task& task) const;

    Strand strand_;
    const MailAccount account_;
    const std::string mailbox_;
    CredentialProvider credentials_;
    TransportFactory transportFactory_;
    const double reissueInterval_;
    StateCallback onState_;
    Callback onChange_;
    Callback onFlagsChange_;
    std::shared_ptr<Clock> clock_;
    ConnectionGate* connectionGate_;
    const double retryJitter_;
    RandomSource random_;

    std::shared_ptr<Task> task_;
    Connection client_;
    bool stopped_ = false;
    std::int64_t consecutiveFailures_ = 0;

    // Written on the strand, read from anywhere.
    mutable std::mutex publicMutex_;
    State state_ = Stopped{};
    std::optional<Date> nextRetryAt_;
    std::optional<SyncFailureKind> lastFailureKind_;
};

}  // namespace corvane
