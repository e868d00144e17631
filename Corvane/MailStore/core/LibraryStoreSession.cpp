#include "MailStore/core/LibraryStoreSession.h"

#include "Sync/AccountSession.h"
#include "Sync/ConnectionGate.h"

namespace corvane {

LibraryStoreSession::LibraryStoreSession(std::shared_ptr<AccountSession> session) : session_(std::move(session)) {}

std::shared_ptr<StoreSession> LibraryStoreSession::make(const asio::any_io_executor& executor,
                                                        const MailAccount& account, CredentialProvider credentials,
                                                        TransportFactory transportFactory) {
    auto session = std::make_shared<AccountSession>(executor, account, std::move(credentials),
                                                    std::move(transportFactory), &ConnectionGate::shared());
    return std::make_shared<LibraryStoreSession>(std::move(session));
}

asio::awaitable<void> LibraryStoreSession::disconnect() {
    auto keep = session_;
    auto run = keep->disconnect();
    co_await std::move(run);
}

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

StoreSession::Task<std::vector<Mailbox>> LibraryStoreSession::mailboxes(std::vector<Mailbox> previous) {
    auto keep = session_;
    auto run = keep->mailboxesWithCounts(std::nullopt, std::move(previous));
    co_return co_await std::move(run);
}

StoreSession::Task<MailboxSyncResult> LibraryStoreSession::syncMailbox(std::string mailbox,
                                                                       std::optional<CachedMailbox> cached) {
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
    if (!outcome) co_return std::unexpected(std::move(outcome.error()));
    co_return *outcome == RemovalOutcome::markedDeleted;
}

StoreSession::Task<bool> LibraryStoreSession::deleteMessagesWithID(std::string messageID, std::string mailbox) {
    auto keep = session_;
    auto run = keep->deleteMessage(std::move(messageID), std::move(mailbox));
    auto outcome = co_await std::move(run);
    if (!outcome) co_return std::unexpected(std::move(outcome.error()));
    co_return *outcome == RemovalOutcome::markedDeleted;
}

StoreSession::Task<std::optional<std::uint32_t>> LibraryStoreSession::replaceDraft(std::string raw,
                                                                                   std::string messageID,
                                                                                   std::string mailbox) {
    auto keep = session_;
    auto run = keep->saveDraft(std::move(raw), std::move(messageID), std::move(mailbox));
    co_return co_await std::move(run);
}

StoreSession::Task<OlderMessagesResult> LibraryStoreSession::olderMessages(std::string mailbox,
                                                                           std::optional<std::uint32_t> below,
                                                                           int limit) {
    auto keep = session_;
    auto run = keep->olderMessages(std::move(mailbox), below, limit);
    co_return co_await std::move(run);
}

StoreSession::Task<MailboxFlags> LibraryStoreSession::fetchFlags(std::vector<std::uint32_t> uids,
                                                                 std::string mailbox) {
    auto keep = session_;
    auto run = keep->flagsInSelection(std::move(uids), std::move(mailbox));
    co_return co_await std::move(run);
}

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

}  // namespace corvane
