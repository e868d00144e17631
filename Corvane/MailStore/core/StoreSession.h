#pragma once
// The store's view of one account's session: the operations it runs on the account's server,
// each awaited from the main executor. The app's sessions are AccountSession objects
// (LibraryStoreSession); tests give scripted ones.
#include <asio/awaitable.hpp>

#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Accounts/CachedMailbox.h"
#include "Accounts/Mailbox.h"
#include "Accounts/MessageSummary.h"
#include "Protocols/IMAPClientError.h"
#include "Protocols/MailboxStatusInfo.h"
#include "Sync/MailboxFlags.h"
#include "Support/Date.h"
#include "Store/SearchQuery.h"
#include "Sync/MailboxSyncResult.h"
#include "Sync/OlderMessagesResult.h"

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
    virtual Task<std::vector<Mailbox>> mailboxes(std::vector<Mailbox> previous) = 0;
    virtual Task<MailboxSyncResult> syncMailbox(std::string mailbox, std::optional<CachedMailbox> cached) = 0;
    virtual Task<MailboxStatusInfo> status(std::string mailbox) = 0;
    // The raw message (BODY.PEEK, so \Seen is not set by fetching).
    virtual Task<std::string> fetchBody(std::uint32_t uid, std::string mailbox) = 0;
    virtual Task<void> storeFlags(std::string flag, bool on, std::vector<std::uint32_t> uids, std::string mailbox) = 0;
    // True when the server could only mark the messages deleted (no UIDPLUS).
    virtual Task<bool> deleteMessages(std::vector<std::uint32_t> uids, std::string mailbox) = 0;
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
};

}  // namespace corvane
