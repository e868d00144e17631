#pragma once
// One account's message store as the message library sees it. Every operation is asynchronous
// and resumes the caller with its outcome; all but close() may fail with a StoreError (a closed
// store fails with SQLite code 21, "store closed"). Arguments are taken by value: they live in
// the operation's frame until it ends.
#include <asio/awaitable.hpp>

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "Accounts/CachedMailbox.h"
#include "Accounts/Mailbox.h"
#include "Accounts/MessageSummary.h"
#include "Store/IndexedBody.h"
#include "Store/MailboxSyncWrite.h"
#include "Store/MessagePage.h"
#include "Store/PageCursor.h"
#include "Store/SearchQuery.h"
#include "Store/StoreError.h"
#include "Store/StoredMailboxFloor.h"
#include "Store/StoredMailboxState.h"
#include "Support/Uuid.h"

namespace corvane {

class MessageStore {
public:
    template <class T>
    using Result = asio::awaitable<std::expected<T, StoreError>>;

    virtual ~MessageStore() = default;

    virtual const Uuid& accountID() const = 0;

    // Saves the account's mailbox list; mailboxes no longer listed go with their messages. An
    // empty list changes nothing.
    virtual Result<void> upsertMailboxes(std::vector<Mailbox> mailboxes) = 0;
    // What the store holds for a mailbox; nullopt when it knows nothing of it.
    virtual Result<std::optional<StoredMailboxState>> mailboxState(std::string mailbox) = 0;
    // The mailbox's lowest stored UID and recorded UIDVALIDITY, both absent when it knows
    // nothing of it.
    virtual Result<StoredMailboxFloor> mailboxFloor(std::string mailbox) = 0;
    // At most `limit` (at least 1) summaries after `cursor`, newest first.
    virtual Result<MessagePage> page(std::string mailbox, std::optional<PageCursor> cursor,
                                     std::int64_t limit) = 0;
    // The summaries with the highest UIDs (at most `limit`, at least 1) and the recorded
    // UIDVALIDITY; nullopt when no UIDVALIDITY is recorded.
    virtual Result<std::optional<CachedMailbox>> mailboxSnapshot(std::string mailbox, std::int64_t limit) = 0;
    // The stored summaries of the given UIDs, in their order; unknown UIDs are skipped.
    virtual Result<std::vector<MessageSummary>> summaries(std::string mailbox,
                                                          std::vector<std::uint32_t> uids) = 0;
    // Applies one mailbox sync in one transaction.
    virtual Result<void> applySyncWrite(MailboxSyncWrite write) = 0;
    // Stores summaries the caller holds; nothing is written when the mailbox has another
    // UIDVALIDITY recorded.
    virtual Result<void> storeMessages(std::vector<MessageSummary> messages, std::string mailbox,
                                       std::uint32_t uidValidity) = 0;
    virtual Result<void> deleteMessages(std::vector<std::uint32_t> uids, std::string mailbox) = 0;
    // A hint from a caller writing a run of pages one right after another (paging a mailbox
    // back): true while more writes follow shortly, false once the run has ended. A store may put
    // off its idle work until then; by default the hint changes nothing.
    virtual void expectMoreWrites(bool /*more*/) {}
    // Puts a body into the message's full-text row; false when the message is not stored.
    virtual Result<bool> indexBody(IndexedBody body, std::string mailbox, std::uint32_t uid) = 0;
    virtual Result<bool> isBodyIndexed(std::string mailbox, std::uint32_t uid) = 0;
    // One body of a batch for indexBodiesIfNeeded().
    struct BodyToIndex {
        IndexedBody body;
        std::string mailbox;
        std::uint32_t uid = 0;
    };
    // Puts each body whose message is stored and not indexed yet into its full-text row, in one
    // transaction that checks the whole batch at once; the number of bodies written. A message
    // given twice is written once at most.
    virtual Result<std::size_t> indexBodiesIfNeeded(std::vector<BodyToIndex> bodies) = 0;
    // The newest summaries matching the query (its account terms are the caller's), at most
    // `limit` (a limit below 1 counts as 1).
    virtual Result<std::vector<MessageSummary>> search(SearchQuery query, std::int64_t limit) = 0;
    // Closes the database after the work already queued; later operations fail. Never fails.
    virtual asio::awaitable<void> close() = 0;
};

}  // namespace corvane
