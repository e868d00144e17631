#pragma once
// The IMAP4rev1 client: one object per server connection, on a connected MailTransport. The
// account session builds it, reads the greeting (start), secures and signs in, then drives every
// mailbox and message operation through it, one at a time, each awaited before the next (a
// pipelined batch of commands counts as one), and ends with logout. A client is not resumed after a failure: the connection is closed and a new
// client is built.
//
// Every operation is a coroutine returning std::expected<T, IMAPClientError>: server refusals,
// BYE, a closed connection and time-outs come as the MailError inside TransportError (see
// mailErrorOf), the transport's own failures as it reports them, and unreadable responses as
// IMAPParseError. Nothing throws across this interface.
//
// Transcript: the log hook receives one line per command sent, "C: <tag> <command name>" (for
// example "C: A0007 UID FETCH"); arguments, user names, passwords, tokens, literal payloads and
// server responses never reach it.
#include <asio/awaitable.hpp>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Accounts/MailboxListing.h"
#include "Protocols/CommandDeadline.h"
#include "Protocols/FetchResponse.h"
#include "Protocols/IMAPArg.h"
#include "Protocols/IMAPClientError.h"
#include "Protocols/IMAPCommandResult.h"
#include "Protocols/IMAPFramer.h"
#include "Protocols/IMAPResponse.h"
#include "Protocols/MailboxStatusInfo.h"
#include "Protocols/MailTransport.h"

namespace corvane {

class MailCredential;
namespace FolderCountPlan {
struct ListStatusResult;
}

class IMAPClient {
public:
    template <class T>
    using Result = std::expected<T, IMAPClientError>;

    // Takes the continuation's text, returns the answer line without its CR LF.
    using ContinuationHandler = std::function<std::string(std::string_view text)>;
    // Offered each untagged response as it arrives; true when it took the response, which is then
    // left out of the command's result.
    using UntaggedSink = std::function<bool(UntaggedResponse& response)>;
    using LogHook = std::function<void(const std::string& line)>;
    // True asks IDLE to end at its next chance; called between reads, must be quick.
    using StopTest = std::function<bool()>;

    // What IDLE saw; ordered, messages wins over flags.
    enum class IdleChange : std::uint8_t { none = 0, flags = 1, messages = 2 };

    // Whether removed messages are gone or only flagged \Deleted.
    enum class RemovalOutcome : std::uint8_t { removed, markedDeleted };

    // What SELECT (all fields) or EXAMINE (exists and uidValidity only) report.
    struct SelectInfo {
        std::int64_t exists = 0;         // the last EXISTS, 0 when none came
        std::uint32_t uidValidity = 0;   // from an UIDVALIDITY code, 0 when none
        std::uint32_t uidNext = 0;       // from an UIDNEXT code, 0 when none
        std::vector<std::string> flags;  // the last FLAGS response
        friend bool operator==(const SelectInfo&, const SelectInfo&) = default;
    };

    // Nothing is sent; start() reads the greeting next. With a clock, the greeting and every
    // command (each of a pipelined batch in turn) must end within their CommandDeadline, or they
    // fail with MailError::Timeout; IDLE's own waits have none.
    explicit IMAPClient(std::shared_ptr<MailTransport> transport, Clock* clock = nullptr);
    IMAPClient(const IMAPClient&) = delete;
    IMAPClient& operator=(const IMAPClient&) = delete;

    // --- The command engine ---

    // Sends one command and reads responses up to its tagged completion. `arguments` starts with
    // a raw keyword; `idempotent` is false only for commands whose repetition after a lost
    // connection could duplicate data (UID COPY, APPEND); `continuation` answers "+" requests
    // (without one the engine cancels them with "*"). Fails with MailError::CommandFailed for any
    // status but OK, MailError::ProtocolError "Server closed session: ..." for a BYE (except
    // during LOGOUT), or the transport's, framer's or parser's error. `sink`, when given, sees
    // the untagged responses first (a BYE that fails the command excepted).
    asio::awaitable<Result<IMAPCommandResult>> command(std::vector<IMAPArg> arguments, bool idempotent = true,
                                                       ContinuationHandler continuation = {},
                                                       UntaggedSink sink = {});
    // Commands whose results don't depend on one another, written together and then read up to
    // the tagged completion of each: one round trip for all of them (IMAP lets a client send
    // such commands without waiting). Arguments as command() takes them. Untagged responses go
    // to `sink` first, else to the result of the oldest command still running. Every
    // completion is read before this returns, also after one command failed, so the connection
    // stays in step; the first failure in command order is then the result, as command() would
    // have given it. A batch in which a literal would wait for the server's go-ahead is sent one
    // command after another instead. Every command counts as repeatable after a lost connection.
    // `followUp`, when given, is told of each command that completed OK (by its index in the
    // batch, follow-ups counted on from the first commands) while the rest are still running;
    // the commands it returns are written at once and join the batch.
    using FollowUp = std::function<std::vector<std::vector<IMAPArg>>(std::size_t completed)>;
    asio::awaitable<Result<std::vector<IMAPCommandResult>>> pipeline(std::vector<std::vector<IMAPArg>> commands,
                                                                     UntaggedSink sink = {}, FollowUp followUp = {});
    // The next whole response from the connection; MailError::ConnectionClosed when the peer
    // closed it.
    asio::awaitable<Result<IMAPResponse>> readResponse();

    // A literal the client asked for carries message data: it comes in the answer to a FETCH (or
    // UID FETCH) and may be as large as the framer's defaults allow. While the greeting, IDLE or
    // any other command is read, a literal holds a mailbox name or a short string, and one larger
    // than this, or a response whose literals together pass unaskedFrameBytes, fails the read
    // with an IMAPParseError when it is announced, before any of it is kept.
    static constexpr std::int64_t unaskedLiteralBytes = 1048576;  // 1 MiB
    static constexpr std::int64_t unaskedFrameBytes = 8388608;    // 8 MiB

    bool supports(std::string_view capability) const;
    bool supportsUIDPlus() const { return supports("UIDPLUS"); }
    bool supportsListStatus() const { return supports("LIST-STATUS"); }
    // True when any byte is above 0x7E or is NUL, LF or CR: the text can't go as a quoted string.
    static bool needsLiteral(std::string_view text);
    // A response code "CAPABILITY ..." replaces the capability set; any other code leaves it.
    void absorbCapabilities(std::string_view code);

    // Always upper-cased.
    const std::set<std::string>& capabilities() const { return capabilities_; }
    // The mailbox selected read-write, none after EXAMINE or a failed SELECT.
    const std::optional<std::string>& selectedMailbox() const { return selectedMailbox_; }
    // True once a command marked not idempotent was sent on this connection.
    bool sentNonIdempotentCommand() const { return sentNonIdempotentCommand_; }
    void resetNonIdempotentMark() { sentNonIdempotentCommand_ = false; }
    // True once a command on this connection failed because its overall deadline passed (the
    // server kept it going a little at a time), as against a read that heard nothing.
    bool commandDeadlinePassed() const { return commandDeadlinePassed_; }
    // With a clock: until cleared, every command (the greeting's read included) ends by `until`
    // at the latest, whatever it moves. The sign-in's one deadline.
    void setOverallDeadline(std::optional<Clock::TimePoint> until);

    // Told `true` (with the seconds left to the deadline that will end it) once the server has made
    // no progress for the hook's seconds while a command waits on it: no whole response came, nor
    // CommandDeadline::bytesPerSecond more bytes of a literal (a line counts once it ends, however
    // many bytes it has); told `false` as soon as it makes progress again. Only with a clock;
    // called from the reading coroutine. IDLE's own waits never stall.
    using StallHook = std::function<void(bool stalled, std::optional<double> secondsLeft)>;
    void setStallHook(double seconds, StallHook hook);
    bool stalled() const { return stalled_; }
    // While on (off at first), an untagged response in a FETCH answer that can't be read costs
    // only itself: the framer had it whole, so the connection is still in step; it is left out
    // and counted, and the command goes on. For callers that tell the missing messages apart
    // themselves; every other read still fails on it.
    void setSkipsUnreadableFetchResponses(bool skips) { skipsUnreadableFetch_ = skips; }
    // The responses left out so far, over the connection's life; the last one's error is kept
    // for the caller to report.
    std::size_t unreadableResponses() const { return unreadableResponses_; }
    const std::optional<IMAPParseError>& lastUnreadableResponse() const { return lastUnreadable_; }
    // Tags issued so far.
    std::int64_t tagCounter() const { return tagCounter_; }
    const LogHook& log() const { return log_; }
    void setLog(LogHook log) { log_ = std::move(log); }

    // --- Start and sign-in ---

    // Reads the greeting: BYE fails with "Server refused connection: <text>", anything but an
    // untagged status with "Bad greeting"; a CAPABILITY code fills the capabilities.
    asio::awaitable<Result<void>> start();
    // Sends CAPABILITY and returns the set held afterwards.
    asio::awaitable<Result<std::set<std::string>>> capability();
    // STARTTLS, then TLS for `host`, then a fresh CAPABILITY. MailError::TlsUnavailable when not
    // offered; MailError::PlaintextAfterSTARTTLS (connection closed) when plain bytes follow the OK.
    asio::awaitable<Result<void>> startTLS(std::string host);
    // LOGIN, or AUTHENTICATE PLAIN where LOGIN is disabled or the credentials need literals and
    // PLAIN is offered. Refusals become MailError::AuthenticationFailed or TemporarilyRefused.
    asio::awaitable<Result<void>> login(std::string user, std::string password);
    // AUTHENTICATE PLAIN (in one line under SASL-IR); returns the tagged response's code.
    asio::awaitable<Result<std::optional<std::string>>> authenticatePlain(std::string user, std::string password);
    // AUTHENTICATE XOAUTH2; a refusal carries the server's decoded error challenge.
    asio::awaitable<Result<void>> authenticateXOAuth2(std::string user, std::string accessToken);
    // XOAUTH2 for a token, login() for a password.
    asio::awaitable<Result<void>> authenticate(std::string user, MailCredential credential);

    // --- Mailboxes (names in their wire form, always sent quoted or as literals) ---

    asio::awaitable<Result<std::vector<MailboxListing>>> list(std::string reference, std::string pattern);
    // LIST ... RETURN (STATUS (MESSAGES UNSEEN UIDNEXT)); include "Protocols/FolderCountPlan.h".
    asio::awaitable<Result<FolderCountPlan::ListStatusResult>> listWithStatus(std::string reference,
                                                                             std::string pattern);
    // MailError::ProtocolError "STATUS returned no data" when the server sent no STATUS response.
    asio::awaitable<Result<MailboxStatusInfo>> status(std::string mailbox);
    asio::awaitable<Result<SelectInfo>> select(std::string mailbox);
    asio::awaitable<Result<SelectInfo>> examine(std::string mailbox);

    // --- Messages, by UID in the selected mailbox ---

    // SELECT `mailbox` and UID SEARCH `criteria` in it, pipelined: one round trip. The SELECT's
    // failure is the result when it fails (the search that followed is read past).
    asio::awaitable<Result<std::pair<SelectInfo, std::vector<std::uint32_t>>>> selectAndSearch(
        std::string mailbox, std::vector<IMAPArg> criteria);
    // UID SEARCH with the given criteria; the UIDs of every SEARCH response, sorted ascending.
    asio::awaitable<Result<std::vector<std::uint32_t>>> uidSearch(std::vector<IMAPArg> criteria);
    // The same with criteria the caller wrote as one raw text (search keys only, never outside
    // text: that goes through the IMAPArg form as astrings).
    asio::awaitable<Result<std::vector<std::uint32_t>>> uidSearch(std::string criteria);
    // The FETCH responses that carry a UID, in arrival order; nothing sent for no UIDs.
    asio::awaitable<Result<std::vector<FetchResponse>>> uidFetch(std::vector<std::uint32_t> uids, std::string items);
    // The same, handing each of those responses to `each` as soon as it is parsed, while the
    // server is still sending the rest; a failure after some were handed over still fails.
    asio::awaitable<Result<void>> uidFetch(std::vector<std::uint32_t> uids, std::string items,
                                           std::function<void(FetchResponse& response)> each);
    // One UID FETCH of a pipelined batch.
    struct FetchRequest {
        std::vector<std::uint32_t> uids;
        std::string items;
    };
    // The UID FETCHes of `requests` (those with UIDs) pipelined, each response that carries a UID
    // handed to `each` as soon as it is parsed; nothing sent when no request has UIDs.
    asio::awaitable<Result<void>> uidFetchPipelined(std::vector<FetchRequest> requests,
                                                    std::function<void(FetchResponse& response)> each);
    // +FLAGS.SILENT or -FLAGS.SILENT with the valid flags; nothing sent when none remain.
    asio::awaitable<Result<void>> uidStore(std::vector<std::uint32_t> uids, bool add, std::vector<std::string> flags);
    // Not idempotent.
    asio::awaitable<Result<void>> uidCopy(std::vector<std::uint32_t> uids, std::string mailbox);
    // UID MOVE, or UID COPY + \Deleted + uidExpunge where MOVE is not offered.
    asio::awaitable<Result<RemovalOutcome>> uidMove(std::vector<std::uint32_t> uids, std::string mailbox);
    // UID EXPUNGE where UIDPLUS is offered; otherwise nothing is sent (markedDeleted).
    asio::awaitable<Result<RemovalOutcome>> uidExpunge(std::vector<std::uint32_t> uids);
    // Not idempotent; the new message's UID from an APPENDUID code, when there is one.
    asio::awaitable<Result<std::optional<std::uint32_t>>> append(std::string mailbox, std::vector<std::string> flags,
                                                                 std::string message);

    // The flag names that may go on the wire, in order: one optional leading backslash, then 1 to
    // 256 atom characters.
    static std::vector<std::string> sanitizedFlags(const std::vector<std::string>& flags);
    // True for a byte below 0x21 or above 0x7E, or one of ( ) { % * " \ ].
    static bool containsAtomSpecials(std::string_view text);

    // --- IDLE and the end ---

    // Holds the selected mailbox in IDLE until a change arrives or `stop` says so (asked after
    // each read time-out and each unrelated response). MailError::CommandFailed "IDLE"
    // "not supported" when not offered (nothing sent).
    asio::awaitable<Result<IdleChange>> idle(StopTest stop);
    asio::awaitable<Result<bool>> idleReportsChange(StopTest stop);
    asio::awaitable<Result<void>> noop();
    // LOGOUT (whatever it reports is ignored), then closes the transport; reports only what
    // closing reports, except that a connection the server has closed already is no failure.
    // The client must not be used afterwards.
    asio::awaitable<Result<void>> logout();

private:
    std::string nextTag();
    asio::awaitable<Result<void>> send(std::string bytes);
    asio::awaitable<Result<SelectInfo>> open(std::string keyword, std::string mailbox, bool readWrite);
    // What a SELECT (readWrite) or EXAMINE reported in its untagged responses.
    static SelectInfo selectInfo(const IMAPCommandResult& result, bool readWrite);
    // The UIDs of a UID SEARCH's responses, ascending.
    static std::vector<std::uint32_t> searchedUIDs(IMAPCommandResult& result);
    asio::awaitable<Result<void>> afterSignIn(const std::optional<std::string>& code);
    // A whole response came, enough bytes of one, or the client's turn ended: the server is moving.
    void noteProgress();
    void noteStall();
    // The outcome of a command from its tagged completion and the untagged responses it kept
    // (capabilities among them are taken up).
    Result<IMAPCommandResult> completed(const IMAPResponse::Tagged& tagged, const std::string& name,
                                        std::deque<UntaggedResponse>& untaggedResponses);

    std::shared_ptr<MailTransport> transport_;
    IMAPFramer framer_;
    std::int64_t tagCounter_ = 0;
    std::set<std::string> capabilities_;
    std::optional<std::string> selectedMailbox_;
    bool sentNonIdempotentCommand_ = false;
    bool commandDeadlinePassed_ = false;
    LogHook log_;
    Clock* clock_ = nullptr;
    std::optional<CommandDeadline> deadline_;
    StallHook stallHook_;
    double stallSeconds_ = 0;
    bool stalled_ = false;
    std::optional<Clock::TimePoint> lastProgress_;
    std::size_t literalProgress_ = 0;  // bytes of the literal under way when it last counted
    bool skipsUnreadableFetch_ = false;
    bool skipsUnreadable_ = false;  // while a FETCH is answered and skipsUnreadableFetch_ holds
    std::size_t unreadableResponses_ = 0;
    std::optional<IMAPParseError> lastUnreadable_;
    bool passingBrokenResponse_ = false;  // lines left of a response dropped for its literal
};

using SelectInfo = IMAPClient::SelectInfo;
using RemovalOutcome = IMAPClient::RemovalOutcome;
using IdleChange = IMAPClient::IdleChange;

}  // namespace corvane

template <>
struct std::hash<corvane::IMAPClient::SelectInfo> {
    std::size_t operator()(const corvane::IMAPClient::SelectInfo& info) const noexcept;
};
