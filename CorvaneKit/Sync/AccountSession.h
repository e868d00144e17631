#pragma once
// The one object through which the library talks IMAP (and submits over SMTP) for one account.
//
// A session is a serialised object: every member runs on its strand, so its state needs no mutex;
// across a co_await other members may run, and each re-checks what it relies on afterwards. It
// holds at most one IMAP connection and lends it to one operation at a time: an operation takes
// the session's FIFO lock, runs its IMAP work through withConnection() (open on demand, one
// repeat after a dropped connection unless a change may already have been made), and releases
// the lock on every path. Operations that find nothing to do answer before taking the lock.
//
// Errors: every operation returns std::expected<T, AccountSession::Error>, the same variant the
// IMAP client and the sync jobs use. Refusals and the session's own failures are the MailError
// inside TransportError (mailErrorOf); the credential source's and the transport factory's
// failures pass through as they came. Nothing throws across this interface.
//
// Plain (security none) connections are refused for every host but this computer before a
// transport is asked for, so no password ever travels in the clear to another machine.
#include <asio/any_io_executor.hpp>
#include <asio/awaitable.hpp>

#include <atomic>
#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <unicode/uversion.h>

#include "Accounts/CachedMailbox.h"
#include "Accounts/MailAccount.h"
#include "Accounts/Mailbox.h"
#include "Accounts/MessageSummary.h"
#include "MIME/MailError.h"
#include "Protocols/BodyStructure.h"
#include "Protocols/CommandDeadline.h"
#include "Protocols/IMAPArg.h"
#include "Protocols/IMAPClient.h"
#include "Protocols/IMAPClientError.h"
#include "Protocols/MailboxStatusInfo.h"
#include "Protocols/MailCredential.h"
#include "Protocols/MailTransport.h"
#include "Protocols/TLSCertificateInspector.h"
#include "SignIn/CredentialProvider.h"
#include "Support/AsyncLock.h"
#include "Support/Clock.h"
#include "Support/Date.h"
#include "Support/Strand.h"
#include "Sync/MailboxFlags.h"
#include "Sync/MailboxSyncResult.h"
#include "Sync/OlderMessagesResult.h"
#include "Sync/TransferredMessage.h"

U_NAMESPACE_BEGIN
class Calendar;
U_NAMESPACE_END

namespace corvane {

class ConnectionGate;
class SMTPClient;
class OutgoingMessage;
struct SummaryFetch;
struct SearchQuery;

namespace detail {
template <class Awaitable>
struct TaskValue;
template <class T, class E, class Executor>
struct TaskValue<asio::awaitable<std::expected<T, E>, Executor>> {
    using type = T;
};
}  // namespace detail

class AccountSession {
public:
    // The IMAP client's error variant: TransportError (MailError, socket, TLS, certificate and
    // cancellation failures) or IMAPParseError.
    using Error = IMAPClientError;
    template <class T>
    using Task = asio::awaitable<std::expected<T, Error>>;

    // The password of a password-only session: returns at once, may fail.
    using PasswordProvider = std::function<std::expected<std::string, CredentialError>()>;
    // A credential source as the sign-in uses it: given the credential a server just refused (or
    // none), the credential to try.
    using CredentialSource = std::function<Task<MailCredential>(std::optional<MailCredential> rejected)>;

    // The longest read time-out within 60 seconds of a network change, in seconds.
    static constexpr double recentChangeReadTimeout = 20;
    // The spacing of full folder-count sweeps, in seconds.
    static constexpr double fullCountSweepInterval = 900;
    // The transports' default read time-out, given back after a shortened attempt succeeded.
    static constexpr double defaultReadTimeout = 90;
    // How long after a network change connections read with the shorter time-out, in seconds.
    static constexpr double recentChangeWindow = 60;
    // The sign-in (greeting, CAPABILITY, STARTTLS, LOGIN) has this long from the connect in all,
    // however its server keeps it going: as long as one command may take.
    static constexpr double signInSeconds = CommandDeadline::baseSeconds;
    // A step whose server has made no progress for this long counts as stalled (see
    // setStallHandler): the silence after which a connection counts as gone after a network change.
    static constexpr double stallSeconds = recentChangeReadTimeout;

    static constexpr std::string_view outcomeUnknownText =
        "The connection dropped before the server confirmed the change, so it may already have been "
        "made. Check the mailbox before trying again.";
    static constexpr std::string_view messageGoneText = "The message is no longer on the server.";
    // The client name announced in EHLO/HELO.
    static constexpr std::string_view smtpClientName = "corvane.local";

    // No connection is made. `connectionGate`, when given, must outlive the session; `clock`
    // defaults to the system clock.
    AccountSession(asio::any_io_executor executor, MailAccount account, CredentialProvider credentials,
                   TransportFactory transportFactory, ConnectionGate* connectionGate = nullptr,
                   std::shared_ptr<Clock> clock = {});
    // A password-only session without a connection gate: the provider's text is used whatever a
    // server refused, and its failure is the sign-in's failure.
    AccountSession(asio::any_io_executor executor, MailAccount account, PasswordProvider password,
                   TransportFactory transportFactory, std::shared_ptr<Clock> clock = {});
    // Releases what it holds; nothing is sent to the server.
    ~AccountSession();
    AccountSession(const AccountSession&) = delete;
    AccountSession& operator=(const AccountSession&) = delete;

    // --- State (readable from any thread) ---

    const MailAccount& account() const { return account_; }
    int messageLimit() const { return messageLimit_.load(); }
    // Negative values count as 0.
    void setMessageLimit(int limit) { messageLimit_.store(limit < 0 ? 0 : limit); }
    bool isConnected() const { return connected_.load(); }
    const Strand& strand() const { return strand_; }
    Clock& clock() const { return *clock_; }
    ConnectionGate* connectionGate() const { return connectionGate_; }
    const TransportFactory& transportFactory() const { return transportFactory_; }

    // Told, on the session's strand, `true` with the time by which the step will be given up once
    // an operation's server (its sign-in included) has made no progress for stallSeconds, and
    // `false` once it moves again or the operation ends. Set before the first operation.
    using StallHandler = std::function<void(bool stalled, std::optional<Date> givenUpBy)>;
    void setStallHandler(StallHandler handler) { stallHandler_ = std::move(handler); }

    // --- Housekeeping ---

    // Records the time and drops the connection at once (no LOGOUT, no lock): an operation still
    // running on it fails with a dropped connection and is repeated on a fresh one.
    asio::awaitable<void> networkDidChange();
    // Disconnects when the connection has been unused for at least `idleLimit` seconds after an
    // operation last succeeded; true when it did.
    asio::awaitable<bool> closeIfIdle(Date now, double idleLimit);
    // LOGOUT and close under the lock; never fails.
    asio::awaitable<void> disconnect();
    // The capability names of the current connection, upper-cased; empty without a connection.
    asio::awaitable<std::set<std::string>> capabilities();

    // --- Sign-in and connection set-up ---

    // The credential to sign in with, or MailError::AuthenticationFailed: a password is refused
    // for an account that signs in with Microsoft or when it is a stored token set; otherwise it
    // is cleaned as a pasted app password. A token passes unchanged.
    static std::expected<MailCredential, MailError> checkCredential(const MailCredential& credential,
                                                                    const MailAccount& account);
    // Asks the credential source (passing the refused credential), then checkCredential.
    Task<MailCredential> signInCredential(std::optional<MailCredential> rejected);
    // Greeting, CAPABILITY when the greeting had none, STARTTLS where asked, sign-in. A read
    // time-out, when given, only ever shortens the transport's. No mailbox is selected. The
    // transport is closed on every failure after it was opened. With a clock (which must outlive
    // the client) every command has its CommandDeadline besides the read time-out.
    static Task<std::shared_ptr<IMAPClient>> connectIMAP(MailAccount account, MailCredential credential,
                                                         TransportFactory transportFactory,
                                                         std::optional<double> readTimeout = std::nullopt,
                                                         Clock* clock = nullptr);
    // Greeting, EHLO, STARTTLS where asked and sign-in, announcing smtpClientName.
    static Task<std::shared_ptr<SMTPClient>> connectSMTP(MailAccount account, MailCredential credential,
                                                         TransportFactory transportFactory);
    // Asks for a credential and opens with it; when a server refuses an OAuth token, asks once for
    // a fresh one and opens once more (a token equal to the refused one fails without a second
    // attempt). A refused password is never retried.
    template <class Client>
    static Task<Client> openWithCredentialRefresh(CredentialSource credentials,
                                                  std::function<Task<Client>(MailCredential)> open);
    // signInCredential() of this session as a CredentialSource.
    CredentialSource credentialSource();
    // An SMTP connection for this account, signed in with one token refresh.
    Task<std::shared_ptr<SMTPClient>> openSMTP();

    // --- Running IMAP work ---

    // Runs `body` (a callable taking IMAPClient& and returning Task<T>) on the session's
    // connection, opening one first when there is none (through the connection gate). After a
    // dropped connection it runs the body once more on a new connection, unless a command marked
    // not repeatable was sent: then it fails with MailError::OutcomeUnknown. Must be called on the
    // session's strand while the caller holds lock(); the body must not rely on state of an
    // earlier attempt (such as the selected mailbox).
    template <class Body>
    using BodyValue = typename detail::TaskValue<std::invoke_result_t<Body&, IMAPClient&>>::type;
    template <class Job>
    using JobValue = typename detail::TaskValue<std::invoke_result_t<Job&>>::type;

    template <class Body>
    Task<BodyValue<Body>> withConnection(Body body);
    // On the strand: takes the lock, runs `body` through withConnection and releases the lock on
    // every path. What every IMAP operation of the session is built from.
    template <class Body>
    Task<BodyValue<Body>> runLocked(Body body);
    // Runs `job` (a callable returning Task<T>) on the session's strand, without the lock.
    template <class Job>
    Task<JobValue<Job>> onStrand(Job job);

    // The session's FIFO lock; held by every operation for as long as it uses the connection.
    AsyncLock& lock() { return lock_; }

    // SELECT `mailbox` unless it is already the connection's selected mailbox (exact text).
    static Task<void> selectIfNeeded(IMAPClient& client, const std::string& mailbox);
    // UID FETCH (UID FLAGS) of `uids` in chunks, on a client with the mailbox selected.
    static Task<std::map<std::uint32_t, std::vector<std::string>>> flagTable(IMAPClient& client,
                                                                           std::vector<std::uint32_t> uids);

    // True for the failures that mean the connection is gone: MailError::ConnectionClosed and
    // Timeout, a ProtocolError beginning "Server closed session", and every failure that is not a
    // MailError (transport and parse failures, cancellation).
    static bool isDroppedConnection(const Error& error);
    // The task was cancelled: a transport failure whose code is a cancellation (Support/Cancellation.h).
    static bool isCancellation(const Error& error);
    static Error failure(MailError error) { return Error{TransportError{std::move(error)}}; }

    // --- Mailbox listing and counts ---

    // Every listed mailbox, in the folder list's display order (Mailbox::fromListings) rather
    // than the order the server happened to list them in, with counts: all of them on a full sweep (at most every
    // fullCountSweepInterval when `priority` and `previous` are given), else INBOX, special-use
    // and priority folders, the others keeping their counts from `previous`.
    Task<std::vector<Mailbox>> mailboxesWithCounts(std::optional<std::set<std::string>> priority,
                                                   std::vector<Mailbox> previous);
    // STATUS (MESSAGES UNSEEN UIDNEXT) of one mailbox, without selecting it.
    Task<MailboxStatusInfo> status(std::string mailbox);
    // STATUS of each distinct path; refused paths are left out.
    Task<std::map<std::string, MailboxStatusInfo>> statuses(std::vector<std::string> mailboxes);

    // --- Mailbox sync ---

    // One pass over the newest messageLimit() messages: cached summaries (same UIDVALIDITY) get
    // their flags and labels refreshed, the others are fetched with snippets. What the pass read
    // is never lost to one bad response or a connection that breaks off: the result then names the
    // unread messages and the failure (MailboxSyncResult::incomplete); it fails only when it read
    // nothing new.
    Task<MailboxSyncResult> syncMailbox(std::string mailbox, std::optional<CachedMailbox> cached);
    // The flags of the given UIDs (in chunks of 500); UIDs without an answer are missing.
    Task<std::map<std::uint32_t, std::vector<std::string>>> flags(std::vector<std::uint32_t> uids,
                                                                  std::string mailbox);
    // The same read after a fresh SELECT, with that selection's UIDVALIDITY, so a caller can tell
    // whether the UIDs still name the messages it holds.
    Task<MailboxFlags> flagsInSelection(std::vector<std::uint32_t> uids, std::string mailbox);
    // Header summaries with snippets of `uids` (chunks of 100), in response order, on a client
    // that has `mailbox` selected, inside an operation that holds the lock. The header FETCHes go
    // out pipelined, and each chunk's snippet FETCHes as soon as its headers are in.
    static Task<std::vector<MessageSummary>> fetchSummaries(IMAPClient& client, std::vector<std::uint32_t> uids,
                                                            std::string mailbox);
    // The same, adding to `into` as it goes, so that what was read stays there when the fetch
    // fails part-way; UIDs whose responses came unreadable (and were left out) are named there.
    static Task<void> fetchSummaries(IMAPClient& client, std::vector<std::uint32_t> uids, std::string mailbox,
                                     SummaryFetch& into);
    // The item list of the header fetch (without X-GM-LABELS).
    static const std::string& headerFetchItems();

    // --- Bodies and snippets ---

    // The whole raw message; MailError::NotFound with messageGoneText when the server has it no
    // more. Never sets \Seen.
    Task<std::string> fetchBody(std::uint32_t uid, std::string mailbox);
    // The FETCHes of the snippets of those `uids` that have a text part in `sections` (the section
    // number of BodyStructure::preferredTextPart(), by UID): one group of chunks of 100 per section.
    static std::vector<std::vector<IMAPArg>> snippetFetches(const std::vector<std::uint32_t>& uids,
                                                            const std::map<std::uint32_t, std::string>& sections);
    // The preview of the first (at most 600) bytes of `part`.
    static std::string snippet(std::string_view bytes, const BodyStructure::SinglePart& part);

    // --- Folder management ---

    Task<void> createMailbox(std::string path);
    Task<void> renameMailbox(std::string path, std::string newPath);
    Task<void> deleteMailbox(std::string path);

    // --- Message operations ---

    Task<void> setFlag(std::string flag, bool on, std::vector<std::uint32_t> uids, std::string mailbox);
    Task<void> updateFlags(std::vector<std::string> adding, std::vector<std::string> removing,
                           std::vector<std::uint32_t> uids, std::string mailbox);
    Task<RemovalOutcome> move(std::vector<std::uint32_t> uids, std::string from, std::string to);
    Task<void> copy(std::vector<std::uint32_t> uids, std::string from, std::string to);
    // Flags the messages \Deleted and expunges them (C++ reserves the plain name `delete`).
    Task<RemovalOutcome> deleteMessages(std::vector<std::uint32_t> uids, std::string mailbox);
    // The outcome and the number of messages found. With `upTo`, only UIDs up to it go, and
    // with `uidValidity` nothing goes when the mailbox's UIDVALIDITY is another (the UIDs seen
    // then name other messages now).
    Task<std::pair<RemovalOutcome, std::int64_t>> emptyMailbox(std::string mailbox,
                                                               std::optional<std::uint32_t> upTo = std::nullopt,
                                                               std::optional<std::uint32_t> uidValidity = std::nullopt);
    Task<RemovalOutcome> deleteMessage(std::string messageID, std::string mailbox);
    // The new copy's UID when the server reports it.
    Task<std::optional<std::uint32_t>> saveDraft(std::string raw, std::string messageID, std::string mailbox);

    // --- Raw transfer and append ---

    Task<std::vector<TransferredMessage>> fetchRawMessages(std::vector<std::uint32_t> uids, std::string mailbox);
    Task<void> appendMessages(std::vector<TransferredMessage> messages, std::string mailbox);
    Task<void> append(std::string raw, std::string mailbox, std::vector<std::string> flags);

    // --- Sending ---

    Task<void> send(OutgoingMessage message, std::optional<std::string> sentMailbox,
                    std::optional<std::string> draftsMailbox);
    Task<void> sendInvitationReply(std::string raw, std::vector<std::string> recipients);

    // --- Labels, Message-ID lookup and older mail ---

    Task<bool> changeGmailLabels(std::vector<std::string> labels, bool adding, std::vector<std::uint32_t> uids,
                                 std::string mailbox);
    // Ascending, without duplicates.
    Task<std::vector<std::uint32_t>> uids(std::vector<std::string> messageIDs, std::string mailbox);
    Task<OlderMessagesResult> olderMessages(std::string mailbox, std::optional<std::uint32_t> before, int limit);

    // --- Server searches ---

    // The UID SEARCH criteria of a typed query, or nullopt when it gives the server nothing to
    // search by. Dates are read in the default time zone relative to now.
    static std::optional<std::vector<IMAPArg>> searchCriteria(const SearchQuery& query, int maxTextTerms);
    // The same with the calendar (its time zone) and the moment the date terms are read against.
    static std::optional<std::vector<IMAPArg>> searchCriteria(const SearchQuery& query, int maxTextTerms,
                                                              const icu::Calendar& calendar, Date now);
    // An IMAP search date ("5-Mar-2024") of `date` in `calendar`'s time zone.
    static std::string searchDate(Date date, const icu::Calendar& calendar);
    // The newest `limit` matches of `query` in `mailbox`, newest first.
    Task<std::vector<MessageSummary>> search(SearchQuery query, std::string mailbox, int limit);
    // The newest `limit` messages matching up to the first 6 words of `text`, newest first.
    Task<std::vector<MessageSummary>> searchText(std::string text, std::string mailbox, int limit);

    // --- Account connection test ---

    // Checks the credential, signs in to IMAP and lists INBOX, logs out, then signs in to SMTP and
    // quits. The first failing step's error is the result.
    static Task<void> testConnection(MailAccount account, MailCredential credential,
                                     TransportFactory transportFactory);
    static Task<void> testConnection(MailAccount account, std::string password, TransportFactory transportFactory);
    // The server whose step failed (a refused credential counts as IMAP's, the first), and how.
    struct ConnectionTestFailure {
        TLSCertificateInspector::MailProtocol server;
        Error error;
    };
    // testConnection, telling which of the two servers failed.
    static asio::awaitable<std::expected<void, ConnectionTestFailure>> testServers(MailAccount account,
                                                                                   MailCredential credential,
                                                                                   TransportFactory transportFactory);

    // Sorts newest first: date descending, equal dates by higher UID (stable).
    static void sortNewestFirst(std::vector<MessageSummary>& summaries);

private:
    // The client and the transport under it, which the session closes and whose read time-out it
    // adjusts.
    struct Connection {
        std::shared_ptr<IMAPClient> client;
        std::shared_ptr<MailTransport> transport;
    };
    using ErasedBody = std::function<Task<void>(IMAPClient&)>;
    static Task<Connection> openIMAP(MailAccount account, MailCredential credential,
                                     TransportFactory transportFactory, std::optional<double> readTimeout,
                                     Clock* clock, IMAPClient::StallHook stall = {});
    void noteStall(bool stalled, std::optional<double> secondsLeft);
    Task<void> runWithConnection(ErasedBody body);
    Task<Connection> openConnection(bool recentChange);
    void setConnection(Connection connection);
    bool recentNetworkChange() const;

    template <class T>
    static std::expected<T, Error> flatten(std::expected<std::expected<T, Error>, AsyncError> outcome);

    Strand strand_;
    MailAccount account_;
    CredentialProvider credentials_;
    TransportFactory transportFactory_;
    Connection imap_;
    AsyncLock lock_;
    std::optional<Date> networkChangedAt_;
    ConnectionGate* connectionGate_ = nullptr;
    std::optional<Date> lastUsed_;
    std::optional<Date> lastFullCountSweep_;
    std::atomic<int> messageLimit_{200};
    std::atomic<bool> connected_{false};
    std::shared_ptr<Clock> clock_;
    StallHandler stallHandler_;
    bool stalled_ = false;
    // Held by the clients' stall hooks, which may outlive the session in a close still running.
    std::shared_ptr<AccountSession*> self_ = std::make_shared<AccountSession*>(this);
};

// --- Templates ---

template <class T>
std::expected<T, AccountSession::Error> AccountSession::flatten(
    std::expected<std::expected<T, Error>, AsyncError> outcome) {
    if (!outcome) return std::unexpected(Error{TransportError{outcome.error().code}});
    return std::move(*outcome);
}

template <class Client>
AccountSession::Task<Client> AccountSession::openWithCredentialRefresh(
    CredentialSource credentials, std::function<Task<Client>(MailCredential)> open) {
    auto firstAsk = credentials(std::nullopt);
    std::expected<MailCredential, Error> first = co_await std::move(firstAsk);
    if (!first) co_return std::unexpected(first.error());
    auto firstOpen = open(*first);
    std::expected<Client, Error> opened = co_await std::move(firstOpen);
    if (opened || !first->isOAuth2()) co_return opened;
    const MailError* refusal = mailErrorOf(opened.error());
    const auto* rejected = refusal != nullptr ? refusal->as<MailError::AuthenticationFailed>() : nullptr;
    if (rejected == nullptr) co_return opened;
    const std::string firstMessage = rejected->text;

    auto secondAsk = credentials(*first);
    std::expected<MailCredential, Error> second = co_await std::move(secondAsk);
    if (!second) co_return std::unexpected(second.error());
    const auto* oldToken = first->as<MailCredential::OAuth2>();
    const auto* newToken = second->as<MailCredential::OAuth2>();
    if (newToken != nullptr && newToken->accessToken == oldToken->accessToken) {
        co_return std::unexpected(failure(MailError::authenticationFailed(firstMessage)));
    }
    auto secondOpen = open(*second);
    co_return co_await std::move(secondOpen);
}

template <class Body>
AccountSession::Task<AccountSession::BodyValue<Body>> AccountSession::withConnection(Body body) {
    using T = BodyValue<Body>;
    if constexpr (std::is_void_v<T>) {
        ErasedBody erased = [&body](IMAPClient& client) -> Task<void> {
            auto attempt = body(client);
            co_return co_await std::move(attempt);
        };
        auto run = runWithConnection(std::move(erased));
        co_return co_await std::move(run);
    } else {
        std::optional<T> value;
        ErasedBody erased = [&body, &value](IMAPClient& client) -> Task<void> {
            value.reset();
            auto attempt = body(client);
            auto result = co_await std::move(attempt);
            if (!result) co_return std::unexpected(std::move(result.error()));
            value.emplace(std::move(*result));
            co_return std::expected<void, Error>{};
        };
        auto run = runWithConnection(std::move(erased));
        auto done = co_await std::move(run);
        if (!done) co_return std::unexpected(std::move(done.error()));
        co_return std::move(*value);
    }
}

template <class Body>
AccountSession::Task<AccountSession::BodyValue<Body>> AccountSession::runLocked(Body body) {
    using T = BodyValue<Body>;
    auto job = [this, body = std::move(body)]() mutable -> Task<T> {
        auto waiting = lock_.lock();
        auto guard = co_await std::move(waiting);
        if (!guard) co_return std::unexpected(Error{TransportError{guard.error()}});
        auto run = withConnection(std::move(body));
        auto result = co_await std::move(run);
        guard->unlock();
        co_return result;
    };
    auto onStrand = runOn(strand_, std::move(job));
    auto outcome = co_await std::move(onStrand);
    co_return flatten<T>(std::move(outcome));
}

template <class Job>
AccountSession::Task<AccountSession::JobValue<Job>> AccountSession::onStrand(Job job) {
    auto onStrand = runOn(strand_, std::move(job));
    auto outcome = co_await std::move(onStrand);
    co_return flatten<JobValue<Job>>(std::move(outcome));
}

}  // namespace corvane
