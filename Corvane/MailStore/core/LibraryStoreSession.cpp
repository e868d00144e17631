/*
 * Forwards the store's session calls to one AccountSession and adapts the results. Each awaited
 * method first copies the session pointer into its own coroutine frame, then starts the session's
 * call and awaits it, so the session outlives the wait even if this object is destroyed meanwhile.
 * Arguments are taken by value for the same reason: the frame owns them. Most results pass through
 * untouched; the removal calls reduce their outcome to a bool and hand on the error separately.
 */
#include "MailStore/core/LibraryStoreSession.h"

#include "Sync/AccountSession.h"
#include "Sync/ConnectionGate.h"

namespace corvane {

LibraryStoreSession::LibraryStoreSession(std::shared_ptr<AccountSession> session) : session_(std::move(session)) {}

std::shared_ptr<StoreSession> LibraryStoreSession::make(const asio::any_io_executor& executor,
                                                        const MailAccount& account, CredentialProvider credentials,
                                                        TransportFactory transportFactory) {
    // All sessions made here get the address of the same shared gate, which is passed as a plain
    // pointer and not owned by the session. Credentials and the transport factory are moved in,
    // while the executor and account stay the caller's.
    auto session = std::make_shared<AccountSession>(executor, account, std::move(credentials),
                                                    std::move(transportFactory), &ConnectionGate::shared());
    return std::make_shared<LibraryStoreSession>(std::move(session));
}

// The port's result is optional, but this implementation always has a value: the strand wrapped as
// a general executor.
std::optional<asio::any_io_executor> LibraryStoreSession::executor() const {
    return asio::any_io_executor(session_->strand());
}

// A plain forward with no await: it runs on the caller's thread at once, and this object keeps no
// copy of the handler.
void LibraryStoreSession::setStallHandler(StallHandler handler) { session_->setStallHandler(std::move(handler)); }

asio::awaitable<void> LibraryStoreSession::disconnect() {
    // The pattern of all the awaited methods below. An asio awaitable doesn't run its body until
    // it is awaited, so this object must still exist when the wait starts; after this copy, the
    // rest uses only the frame's own pointer and arguments.
    auto keep = session_;
    auto run = keep->disconnect();
    co_await std::move(run);
}

// The caller supplies the time, and no clock is read here. The bool comes straight from the
// session, and the return type has no place for an error, unlike the Task methods.
asio::awaitable<bool> LibraryStoreSession::closeIfIdle(Date now, double idleLimit) {
    auto keep = session_;
    auto run = keep->closeIfIdle(now, idleLimit);
    co_return co_await std::move(run);
}

asio::awaitable<void> LibraryStoreSession::networkDidChange() {
    auto keep = session_;
    auto run = keep->networkDidChange();
    co_await std::move(run);
}

// Calls mailboxesWithCounts on the session. Both arguments are moved on, so neither may be used
// after that line.
StoreSession::Task<std::vector<Mailbox>> LibraryStoreSession::mailboxes(std::set<std::string> keeping,
                                                                        std::vector<Mailbox> previous) {
    auto keep = session_;
    auto run = keep->mailboxesWithCounts(std::move(keeping), std::move(previous));
    co_return co_await std::move(run);
}

StoreSession::Task<MailboxSyncResult> LibraryStoreSession::syncMailbox(std::string mailbox,
                                                                       std::optional<CachedMailbox> cached) {
    // The cached state is moved into the session's call and is gone from this frame afterwards; an
    // empty optional is passed on as it is.
    auto keep = session_;
    auto run = keep->syncMailbox(std::move(mailbox), std::move(cached));
    co_return co_await std::move(run);
}

StoreSession::Task<MailboxStatusInfo> LibraryStoreSession::status(std::string mailbox) {
    auto keep = session_;
    auto run = keep->status(std::move(mailbox));
    co_return co_await std::move(run);
}

StoreSession::Task<std::string> LibraryStoreSession::fetchBody(std::uint32_t uid, std::string mailbox) {
    auto keep = session_;
    auto run = keep->fetchBody(uid, std::move(mailbox));
    co_return co_await std::move(run);
}

// One flag is switched on or off for all the given uids, through the session's setFlag;
// setKeywords below is the call that adds and removes several at once.
StoreSession::Task<void> LibraryStoreSession::storeFlags(std::string flag, bool on, std::vector<std::uint32_t> uids,
                                                         std::string mailbox) {
    auto keep = session_;
    auto run = keep->setFlag(std::move(flag), on, std::move(uids), std::move(mailbox));
    co_return co_await std::move(run);
}

StoreSession::Task<bool> LibraryStoreSession::deleteMessages(std::vector<std::uint32_t> uids, std::string mailbox) {
    auto keep = session_;
    auto run = keep->deleteMessages(std::move(uids), std::move(mailbox));
    auto outcome = co_await std::move(run);
    // The session's value type differs from the port's, so the error has to be handed on by hand;
    // dereferencing a failed result would be undefined behaviour.
    if (!outcome) co_return std::unexpected(std::move(outcome.error()));
    // True means the outcome was markedDeleted, and any other successful outcome gives false. A
    // failure is therefore never reported as false: it left as an error above.
    co_return *outcome == RemovalOutcome::markedDeleted;
}

StoreSession::Task<bool> LibraryStoreSession::move(std::vector<std::uint32_t> uids, std::string from, std::string to) {
    auto keep = session_;
    auto run = keep->move(std::move(uids), std::move(from), std::move(to));
    auto outcome = co_await std::move(run);
    // Same reduction as in deleteMessages: error first, then true only for markedDeleted. A caller
    // must check for the error before reading the bool.
    if (!outcome) co_return std::unexpected(std::move(outcome.error()));
    co_return *outcome == RemovalOutcome::markedDeleted;
}

// Additions and removals go to the session in a single updateFlags call, in that order; swapping
// the two lists would still compile, as they have the same type.
StoreSession::Task<void> LibraryStoreSession::setKeywords(std::vector<std::string> adding,
                                                          std::vector<std::string> removing,
                                                          std::vector<std::uint32_t> uids, std::string mailbox) {
    auto keep = session_;
    auto run = keep->updateFlags(std::move(adding), std::move(removing), std::move(uids), std::move(mailbox));
    co_return co_await std::move(run);
}

// The limit and the validity value are passed on unchanged, an absent validity included; nothing
// is checked here.
StoreSession::Task<std::pair<bool, std::int64_t>> LibraryStoreSession::emptyMailbox(
    std::string mailbox, std::uint32_t upTo, std::optional<std::uint32_t> uidValidity) {
    auto keep = session_;
    auto run = keep->emptyMailbox(std::move(mailbox), upTo, uidValidity);
    auto emptied = co_await std::move(run);
    if (!emptied) co_return std::unexpected(std::move(emptied.error()));
    // Only the first half is converted. A session result of markedDeleted with 40 becomes true
    // with 40; any other outcome with 40 becomes false with 40.
    co_return std::pair{emptied->first == RemovalOutcome::markedDeleted, emptied->second};
}

StoreSession::Task<void> LibraryStoreSession::createMailbox(std::string path) {
    auto keep = session_;
    auto run = keep->createMailbox(std::move(path));
    co_return co_await std::move(run);
}

StoreSession::Task<void> LibraryStoreSession::renameMailbox(std::string path, std::string newPath) {
    auto keep = session_;
    auto run = keep->renameMailbox(std::move(path), std::move(newPath));
    co_return co_await std::move(run);
}

StoreSession::Task<void> LibraryStoreSession::deleteMailbox(std::string path) {
    auto keep = session_;
    auto run = keep->deleteMailbox(std::move(path));
    co_return co_await std::move(run);
}

// Takes a message id where deleteMessages takes uids, but reduces the outcome in the same way.
StoreSession::Task<bool> LibraryStoreSession::deleteMessagesWithID(std::string messageID, std::string mailbox) {
    auto keep = session_;
    auto run = keep->deleteMessage(std::move(messageID), std::move(mailbox));
    auto outcome = co_await std::move(run);
    if (!outcome) co_return std::unexpected(std::move(outcome.error()));
    co_return *outcome == RemovalOutcome::markedDeleted;
}

// Goes to the session's saveDraft. The result has three forms: an error, a success without a
// number, and a success with one, so test the result before the optional inside it.
StoreSession::Task<std::optional<std::uint32_t>> LibraryStoreSession::replaceDraft(std::string raw,
                                                                                   std::string messageID,
                                                                                   std::string mailbox) {
    auto keep = session_;
    auto run = keep->saveDraft(std::move(raw), std::move(messageID), std::move(mailbox));
    co_return co_await std::move(run);
}

// An absent bound reaches the session as absent and is not turned into 0 here; the limit isn't
// checked either.
StoreSession::Task<OlderMessagesResult> LibraryStoreSession::olderMessages(std::string mailbox,
                                                                           std::optional<std::uint32_t> below,
                                                                           int limit) {
    auto keep = session_;
    auto run = keep->olderMessages(std::move(mailbox), below, limit);
    co_return co_await std::move(run);
}

// Goes to flagsInSelection on the session.
StoreSession::Task<MailboxFlags> LibraryStoreSession::fetchFlags(std::vector<std::uint32_t> uids,
                                                                 std::string mailbox) {
    auto keep = session_;
    auto run = keep->flagsInSelection(std::move(uids), std::move(mailbox));
    co_return co_await std::move(run);
}

// Goes to the session's statuses and returns its map as it is, so don't assume here that each
// requested path has an entry.
StoreSession::Task<std::map<std::string, MailboxStatusInfo>> LibraryStoreSession::mailboxCounts(
    std::vector<std::string> paths) {
    auto keep = session_;
    auto run = keep->statuses(std::move(paths));
    co_return co_await std::move(run);
}

StoreSession::Task<std::vector<MessageSummary>> LibraryStoreSession::search(SearchQuery query, std::string mailbox,
                                                                           int limit) {
    auto keep = session_;
    auto run = keep->search(std::move(query), std::move(mailbox), limit);
    co_return co_await std::move(run);
}

// Differs from search in taking plain text instead of a SearchQuery; both pass the limit on
// unchecked.
StoreSession::Task<std::vector<MessageSummary>> LibraryStoreSession::searchText(std::string text, std::string mailbox,
                                                                               int limit) {
    auto keep = session_;
    auto run = keep->searchText(std::move(text), std::move(mailbox), limit);
    co_return co_await std::move(run);
}

StoreSession::Task<void> LibraryStoreSession::copy(std::vector<std::uint32_t> uids, std::string from, std::string to) {
    auto keep = session_;
    auto run = keep->copy(std::move(uids), std::move(from), std::move(to));
    co_return co_await std::move(run);
}

// The result has the element type that appendMessages accepts, so messages read through one
// session can be handed to another.
StoreSession::Task<std::vector<TransferredMessage>> LibraryStoreSession::fetchRawMessages(std::vector<std::uint32_t> uids,
                                                                                         std::string mailbox) {
    auto keep = session_;
    auto run = keep->fetchRawMessages(std::move(uids), std::move(mailbox));
    co_return co_await std::move(run);
}

StoreSession::Task<void> LibraryStoreSession::appendMessages(std::vector<TransferredMessage> messages,
                                                             std::string mailbox) {
    auto keep = session_;
    auto run = keep->appendMessages(std::move(messages), std::move(mailbox));
    co_return co_await std::move(run);
}

// This bool is the session's own answer, not a comparison with markedDeleted as in the removal
// calls.
StoreSession::Task<bool> LibraryStoreSession::changeGmailLabels(std::vector<std::string> labels, bool adding,
                                                                std::vector<std::uint32_t> uids, std::string mailbox) {
    auto keep = session_;
    auto run = keep->changeGmailLabels(std::move(labels), adding, std::move(uids), std::move(mailbox));
    co_return co_await std::move(run);
}

StoreSession::Task<std::vector<std::uint32_t>> LibraryStoreSession::uids(std::vector<std::string> messageIDs,
                                                                        std::string mailbox) {
    auto keep = session_;
    auto run = keep->uids(std::move(messageIDs), std::move(mailbox));
    co_return co_await std::move(run);
}

StoreSession::Task<void> LibraryStoreSession::sendInvitationReply(std::string raw, std::vector<std::string> recipients) {
    auto keep = session_;
    auto run = keep->sendInvitationReply(std::move(raw), std::move(recipients));
    co_return co_await std::move(run);
}

// The message is moved into the session, so a caller that may need it again after a failure must
// keep its own copy. Absent mailboxes are passed on as absent.
StoreSession::Task<void> LibraryStoreSession::send(OutgoingMessage message, std::optional<std::string> sentMailbox,
                                                   std::optional<std::string> draftsMailbox) {
    auto keep = session_;
    auto run = keep->send(std::move(message), std::move(sentMailbox), std::move(draftsMailbox));
    co_return co_await std::move(run);
}

}  // namespace corvane
