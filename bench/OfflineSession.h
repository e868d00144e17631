#pragma once
// An account session for benchmarks of the store that never reach a server: every operation is
// refused at once. It lets the store plan and start server work (a removal with its undo window, a
// message opened) while the benchmark times only what runs on the main thread.
#include <filesystem>
#include <memory>

#include "MIME/MailError.h"
#include "MailStore/core/MailStoreEnvironment.h"
#include "MailStore/core/StoreSession.h"
#include "Platform/DefaultsDomain.h"
#include "PresetKeychain.h"

namespace corvane::bench {

class OfflineSession : public StoreSession {
public:
    asio::awaitable<void> disconnect() override { co_return; }
    Task<std::vector<Mailbox>> mailboxes(std::set<std::string>, std::vector<Mailbox>) override { co_return offline(); }
    Task<MailboxSyncResult> syncMailbox(std::string, std::optional<CachedMailbox>) override { co_return offline(); }
    Task<MailboxStatusInfo> status(std::string) override { co_return offline(); }
    Task<std::string> fetchBody(std::uint32_t, std::string) override { co_return offline(); }
    Task<void> storeFlags(std::string, bool, std::vector<std::uint32_t>, std::string) override { co_return offline(); }
    Task<bool> deleteMessages(std::vector<std::uint32_t>, std::string) override { co_return offline(); }
    Task<bool> move(std::vector<std::uint32_t>, std::string, std::string) override { co_return offline(); }
    Task<void> setKeywords(std::vector<std::string>, std::vector<std::string>, std::vector<std::uint32_t>,
                           std::string) override {
        co_return offline();
    }
    Task<std::pair<bool, std::int64_t>> emptyMailbox(std::string, std::uint32_t, std::optional<std::uint32_t>) override {
        co_return offline();
    }
    Task<void> createMailbox(std::string) override { co_return offline(); }
    Task<void> renameMailbox(std::string, std::string) override { co_return offline(); }
    Task<void> deleteMailbox(std::string) override { co_return offline(); }
    Task<bool> deleteMessagesWithID(std::string, std::string) override { co_return offline(); }
    Task<std::optional<std::uint32_t>> replaceDraft(std::string, std::string, std::string) override {
        co_return offline();
    }
    Task<OlderMessagesResult> olderMessages(std::string, std::optional<std::uint32_t>, int) override {
        co_return offline();
    }
    Task<MailboxFlags> fetchFlags(std::vector<std::uint32_t>, std::string) override { co_return offline(); }
    Task<std::map<std::string, MailboxStatusInfo>> mailboxCounts(std::vector<std::string>) override {
        co_return offline();
    }
    Task<std::vector<MessageSummary>> search(SearchQuery, std::string, int) override { co_return offline(); }
    Task<std::vector<MessageSummary>> searchText(std::string, std::string, int) override { co_return offline(); }
    Task<void> copy(std::vector<std::uint32_t>, std::string, std::string) override { co_return offline(); }
    Task<std::vector<TransferredMessage>> fetchRawMessages(std::vector<std::uint32_t>, std::string) override {
        co_return offline();
    }
    Task<void> appendMessages(std::vector<TransferredMessage>, std::string) override { co_return offline(); }
    Task<bool> changeGmailLabels(std::vector<std::string>, bool, std::vector<std::uint32_t>, std::string) override {
        co_return offline();
    }
    Task<std::vector<std::uint32_t>> uids(std::vector<std::string>, std::string) override { co_return offline(); }
    Task<void> sendInvitationReply(std::string, std::vector<std::string>) override { co_return offline(); }
    Task<void> send(OutgoingMessage, std::optional<std::string>, std::optional<std::string>) override {
        co_return offline();
    }

private:
    static std::unexpected<Error> offline() {
        return std::unexpected(Error{TransportError{MailError::connectionClosed()}});
    }
};

// A store's surroundings under `support` whose every account session is offline: the defaults file
// there, the preset keyring, and the executors and clock given.
inline MailStoreEnvironment offlineEnvironment(const std::filesystem::path& support, asio::any_io_executor main,
                                               asio::any_io_executor background, std::shared_ptr<Clock> clock) {
    MailStoreEnvironment env;
    env.main = std::move(main);
    env.background = std::move(background);
    env.clock = std::move(clock);
    env.supportDirectory = support;
    env.defaults = std::make_shared<DefaultsDomain>(support / "Defaults.json");
    env.keychain = std::make_shared<PresetKeychain>();
    env.makeSession = [](const MailAccount&, CredentialProvider) -> std::shared_ptr<StoreSession> {
        return std::make_shared<OfflineSession>();
    };
    return env;
}

}  // namespace corvane::bench
