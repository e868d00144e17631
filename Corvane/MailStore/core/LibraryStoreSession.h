/*
 * Declares the adapter that lets the store work with an AccountSession through the StoreSession
 * interface. The factory builds the session and wraps it; after that each override hands its call
 * to the one shared session. Operations that can fail return a Task, whose result holds either a
 * value or an error, while the connection upkeep calls return plain awaitables.
 */
#pragma once
// The store's session port over the library's AccountSession, which runs on its own strand; every
// call is awaited from the store's main executor and resumes there.
#include <memory>

#include "MailStore/core/StoreSession.h"
#include "Protocols/MailTransport.h"
#include "SignIn/CredentialProvider.h"

namespace corvane {

// A declaration is enough here, because the header only holds a shared_ptr to it; code that
// constructs or calls the session needs the full type.
class AccountSession;
class ConnectionGate;
struct MailAccount;

// Adds no state beyond the session pointer, so two adapters over the same session act on the same
// connection state.
class LibraryStoreSession final : public StoreSession {
public:
    // Wraps an existing session and shares its ownership; the pointer must not be null, as the
    // methods use it unchecked.
    explicit LibraryStoreSession(std::shared_ptr<AccountSession> session);
    // A session of `account` on `executor` through the process-wide connection gate.
    static std::shared_ptr<StoreSession> make(const asio::any_io_executor& executor, const MailAccount& account,
                                              CredentialProvider credentials, TransportFactory transportFactory);

    asio::awaitable<void> disconnect() override;
    asio::awaitable<bool> closeIfIdle(Date now, double idleLimit) override;
    asio::awaitable<void> networkDidChange() override;
    // The AccountSession's strand.
    std::optional<asio::any_io_executor> executor() const override;
    // Not a coroutine, unlike its neighbours: it takes effect during the call and needs no await.
    void setStallHandler(StallHandler handler) override;
    Task<std::vector<Mailbox>> mailboxes(std::set<std::string> keeping, std::vector<Mailbox> previous) override;
    Task<MailboxSyncResult> syncMailbox(std::string mailbox, std::optional<CachedMailbox> cached) override;
    Task<MailboxStatusInfo> status(std::string mailbox) override;
    Task<std::string> fetchBody(std::uint32_t uid, std::string mailbox) override;
    Task<void> storeFlags(std::string flag, bool on, std::vector<std::uint32_t> uids, std::string mailbox) override;
    // True when the session's outcome was markedDeleted, false for its other successful outcomes;
    // move and deleteMessagesWithID follow the same rule.
    Task<bool> deleteMessages(std::vector<std::uint32_t> uids, std::string mailbox) override;
    Task<bool> move(std::vector<std::uint32_t> uids, std::string from, std::string to) override;
    Task<void> setKeywords(std::vector<std::string> adding, std::vector<std::string> removing,
                           std::vector<std::uint32_t> uids, std::string mailbox) override;
    // The bool follows deleteMessages, and the number is the session's own, unchanged.
    Task<std::pair<bool, std::int64_t>> emptyMailbox(std::string mailbox, std::uint32_t upTo,
                                                     std::optional<std::uint32_t> uidValidity) override;
    Task<void> createMailbox(std::string path) override;
    Task<void> renameMailbox(std::string path, std::string newPath) override;
    Task<void> deleteMailbox(std::string path) override;
    Task<bool> deleteMessagesWithID(std::string messageID, std::string mailbox) override;
    // A success may still carry no number, which is different from a failure.
    Task<std::optional<std::uint32_t>> replaceDraft(std::string raw, std::string messageID,
                                                    std::string mailbox) override;
    Task<OlderMessagesResult> olderMessages(std::string mailbox, std::optional<std::uint32_t> below,
                                            int limit) override;
    Task<MailboxFlags> fetchFlags(std::vector<std::uint32_t> uids, std::string mailbox) override;
    Task<std::map<std::string, MailboxStatusInfo>> mailboxCounts(std::vector<std::string> paths) override;
    Task<std::vector<MessageSummary>> search(SearchQuery query, std::string mailbox, int limit) override;
    Task<std::vector<MessageSummary>> searchText(std::string text, std::string mailbox, int limit) override;
    Task<void> copy(std::vector<std::uint32_t> uids, std::string from, std::string to) override;
    Task<std::vector<TransferredMessage>> fetchRawMessages(std::vector<std::uint32_t> uids,
                                                           std::string mailbox) override;
    Task<void> appendMessages(std::vector<TransferredMessage> messages, std::string mailbox) override;
    Task<bool> changeGmailLabels(std::vector<std::string> labels, bool adding, std::vector<std::uint32_t> uids,
                                 std::string mailbox) override;
    Task<std::vector<std::uint32_t>> uids(std::vector<std::string> messageIDs, std::string mailbox) override;
    Task<void> sendInvitationReply(std::string raw, std::vector<std::string> recipients) override;
    Task<void> send(OutgoingMessage message, std::optional<std::string> sentMailbox,
                    std::optional<std::string> draftsMailbox) override;

private:
    // Shared, not unique, because each running coroutine holds its own copy until it finishes; the
    // session may therefore outlive this object.
    std::shared_ptr<AccountSession> session_;
};

}  // namespace corvane
