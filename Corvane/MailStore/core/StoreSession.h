#pragma once
// The store's view of one account's session: the operations it runs on the account's server,
// each awaited from the main executor (older pages also from the session's own, see executor()).
// The app's sessions are AccountSession objects (LibraryStoreSession); tests give scripted ones.
#include <asio/any_io_executor.hpp>
#include <asio/awaitable.hpp>

#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Accounts/CachedMailbox.h"
#include "Accounts/Mailbox.h"
#include "Accounts/MessageSummary.h"
#include "MIME/OutgoingMessage.h"
#include "Protocols/IMAPClientError.h"
#include "Protocols/MailboxStatusInfo.h"
#include "Sync/MailboxFlags.h"
#include "Support/Date.h"
#include "Store/SearchQuery.h"
#include "Sync/MailboxSyncResult.h"
#include "Sync/OlderMessagesResult.h"
#include "Sync/TransferredMessage.h"

namespace corvane {

class StoreSession {
public:
    using Error = IMAPClientError;
    template <class T>
    using Task = asio::awaitable<std::expected<T, Error>>;

    virtual ~StoreSession() = default;

    // Logs out and drops the connection; never fails.
    virtual asio::awaitable<void> disconnect() = 0;
    // Drops the connection when it has not been used for more than `idleLimit` seconds; the
    // session stays usable and reconnects on its next operation. True when it closed.
    virtual asio::awaitable<bool> closeIfIdle(Date now, double idleLimit);
    // Notes a network change and drops the connection, so the next operation reconnects.
    virtual asio::awaitable<void> networkDidChange();
    // The executor the session's own work runs on, where a caller may chain one operation on the
    // answer of another (olderMessages, which may be awaited from any executor) without a hop to
    // the main executor between them; nothing when the session has none of its own.
    virtual std::optional<asio::any_io_executor> executor() const;
    // Told, from any thread, `true` with the time by which the step will be given up once the
    // server of an operation under way has made no progress for a while, and `false` once it moves
    // again or the operation ends. Set once, before the first operation; sessions that can't tell
    // ignore it.
    using StallHandler = std::function<void(bool stalled, std::optional<Date> givenUpBy)>;
    virtual void setStallHandler(StallHandler handler);
    // The folder list with counts: fresh counts for the inbox, special-use folders and `keeping`
    // (the folder on screen), the others' from `previous` between full sweeps.
    virtual Task<std::vector<Mailbox>> mailboxes(std::set<std::string> keeping, std::vector<Mailbox> previous) = 0;
    virtual Task<MailboxSyncResult> syncMailbox(std::string mailbox, std::optional<CachedMailbox> cached) = 0;
    virtual Task<MailboxStatusInfo> status(std::string mailbox) = 0;
    // The raw message (BODY.PEEK, so \Seen is not set by fetching).
    virtual Task<std::string> fetchBody(std::uint32_t uid, std::string mailbox) = 0;
    virtual Task<void> storeFlags(std::string flag, bool on, std::vector<std::uint32_t> uids, std::string mailbox) = 0;
    // True when the server could only mark the messages deleted (no UIDPLUS).
    virtual Task<bool> deleteMessages(std::vector<std::uint32_t> uids, std::string mailbox) = 0;
    // Moves the UIDs to `to` (MOVE, or COPY and delete); true when the originals could only be
    // marked deleted (no UIDPLUS).
    virtual Task<bool> move(std::vector<std::uint32_t> uids, std::string from, std::string to) = 0;
    // Adds and removes keywords ("$Junk", "$NotJunk") on the UIDs.
    virtual Task<void> setKeywords(std::vector<std::string> adding, std::vector<std::string> removing,
                                   std::vector<std::uint32_t> uids, std::string mailbox) = 0;
    // Deletes for good every undeleted message up to the UID `upTo` (nothing when the mailbox's
    // UIDVALIDITY is no longer `uidValidity`): true when only marked, and the number found.
    virtual Task<std::pair<bool, std::int64_t>> emptyMailbox(std::string mailbox, std::uint32_t upTo,
                                                             std::optional<std::uint32_t> uidValidity) = 0;
    virtual Task<void> createMailbox(std::string path) = 0;
    virtual Task<void> renameMailbox(std::string path, std::string newPath) = 0;
    virtual Task<void> deleteMailbox(std::string path) = 0;
    // Deletes every undeleted message carrying the Message-ID; true when only marked.
    virtual Task<bool> deleteMessagesWithID(std::string messageID, std::string mailbox) = 0;
    // Appends the new copy (\Draft \Seen) and removes earlier copies of the same Message-ID.
    virtual Task<std::optional<std::uint32_t>> replaceDraft(std::string raw, std::string messageID,
                                                            std::string mailbox) = 0;

    // --- Lists: older pages, flag and count refreshes
    // Up to `limit` undeleted messages below the UID `below` (the newest when none), newest first.
    virtual Task<OlderMessagesResult> olderMessages(std::string mailbox, std::optional<std::uint32_t> below,
                                                    int limit) = 0;
    // The flags of `uids`, read in a fresh selection whose UIDVALIDITY comes with them.
    virtual Task<MailboxFlags> fetchFlags(std::vector<std::uint32_t> uids, std::string mailbox) = 0;
    // STATUS of each distinct path; refused paths are left out.
    virtual Task<std::map<std::string, MailboxStatusInfo>> mailboxCounts(std::vector<std::string> paths) = 0;
    // At most `limit` matches of the query in one mailbox on the server; an empty list when the
    // query gives the server nothing to search by.
    virtual Task<std::vector<MessageSummary>> search(SearchQuery query, std::string mailbox, int limit) = 0;
    // The newest `limit` messages of one mailbox on the server in which every one of the first few
    // words of a plain text matches the sender, the subject or the text; empty without words.
    virtual Task<std::vector<MessageSummary>> searchText(std::string text, std::string mailbox, int limit) = 0;

    // --- Copies, transfers between accounts and Gmail labels
    virtual Task<void> copy(std::vector<std::uint32_t> uids, std::string from, std::string to) = 0;
    // The whole messages with flags and dates; UIDs the server no longer has are missing.
    virtual Task<std::vector<TransferredMessage>> fetchRawMessages(std::vector<std::uint32_t> uids,
                                                                   std::string mailbox) = 0;
    // APPENDs in order; stops at the first refusal.
    virtual Task<void> appendMessages(std::vector<TransferredMessage> messages, std::string mailbox) = 0;
    // False when the server has no Gmail labels.
    virtual Task<bool> changeGmailLabels(std::vector<std::string> labels, bool adding, std::vector<std::uint32_t> uids,
                                         std::string mailbox) = 0;
    // --- Rules, routes and invitation replies
    // The UIDs of the undeleted messages carrying any of the Message-IDs, ascending.
    virtual Task<std::vector<std::uint32_t>> uids(std::vector<std::string> messageIDs, std::string mailbox) = 0;
    // Sends a complete message over the account's submission server to `recipients` only.
    virtual Task<void> sendInvitationReply(std::string raw, std::vector<std::string> recipients) = 0;
    // --- Sending from the Outbox
    // Submits the message, files a copy in `sentMailbox` (unless the server does that itself) and
    // removes the saved draft copy with the message's Message-ID from `draftsMailbox`.
    virtual Task<void> send(OutgoingMessage message, std::optional<std::string> sentMailbox,
                            std::optional<std::string> draftsMailbox) = 0;
};

}  // namespace corvane
