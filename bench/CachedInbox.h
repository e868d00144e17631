#pragma once
// The data an earlier sync leaves for the app's start benchmarks: one account, its folder list and
// 100,000 messages of its inbox in the message store.
#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/io_context.hpp>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "Accounts/AccountStore.h"
#include "Accounts/MailAccount.h"
#include "Accounts/MailCache.h"
#include "Accounts/Mailbox.h"
#include "Accounts/MessageSummary.h"
#include "Store/MailboxSyncWrite.h"
#include "Store/MessageLibrary.h"
#include "Support/Uuid.h"

namespace corvane::bench {

constexpr int cachedInboxMessages = 100'000;

// The account file of one account on hosts no bench reaches (everything comes from the cache).
inline MailAccount writeBenchAccount(const std::filesystem::path& support) {
    MailAccount account;
    account.id = Uuid::random();
    account.email = "bench@example.test";
    account.username = account.email;
    account.imap.host = "imap.example.test";
    account.imap.port = 993;
    account.smtp.host = "smtp.example.test";
    account.smtp.port = 465;
    if (!AccountStore(support).save({account})) throw std::runtime_error("couldn't write the account file");
    return account;
}

// The inbox's summaries in the message store, as a sync leaves them; returns once written.
inline void writeInboxLibrary(const std::filesystem::path& support, const Uuid& accountID,
                              std::vector<MessageSummary> messages, std::uint32_t uidValidity, std::int64_t total) {
    asio::io_context context;
    auto library = MessageLibrary::create(support / "Cache", context.get_executor());
    library->applySyncWrite(MailboxSyncWrite{"INBOX", uidValidity, std::move(messages), std::nullopt, total}, accountID);
    asio::co_spawn(
        context,
        [library, accountID]() -> asio::awaitable<void> {
            auto pending = library->waitForPendingWork(accountID);
            co_await std::move(pending);
            auto close = library->closeAllStores();
            co_await std::move(close);
        },
        asio::detached);
    context.run();
}

// The account's inbox of `messages` (with `unread` of them unread) and an empty Archive in the
// message store and folder cache under `support`, as a sync leaves them.
inline void storeInbox(const std::filesystem::path& support, const Uuid& account, std::vector<MessageSummary> messages,
                       std::int64_t unread) {
    asio::io_context context;
    const auto count = static_cast<std::int64_t>(messages.size());
    MailCache::create(support / "Cache", context.get_executor())
        ->saveMailboxes({Mailbox("INBOX", "/", {}, SpecialUse::inbox, unread, count),
                         Mailbox("Archive", "/", {}, SpecialUse::archive, 0, 0)},
                        account);
    writeInboxLibrary(support, account, std::move(messages), 7, count);
}

inline void writeCachedInbox(const std::filesystem::path& support) {
    const MailAccount account = writeBenchAccount(support);

    std::vector<MessageSummary> messages;
    messages.reserve(cachedInboxMessages);
    const auto now = corvane::currentDate();
    for (int i = 0; i < cachedInboxMessages; ++i) {
        MessageSummary m;
        m.uid = static_cast<std::uint32_t>(i + 1);
        m.mailbox = "INBOX";
        m.subject = "Weekly report " + std::to_string(i);
        m.from = {MailAddress(std::string("Sender ") + std::to_string(i % 500), "sender" + std::to_string(i % 500) + "@example.test")};
        m.to = {MailAddress(std::nullopt, account.email)};
        m.date = now - std::chrono::minutes(cachedInboxMessages - i);
        m.messageID = "<bench" + std::to_string(i) + "@example.test>";
        if (i % 10 != 0) m.flags = {"\\Seen"};
        m.snippet = "The figures for this week are attached; the short version is that everything is on track.";
        messages.push_back(std::move(m));
    }
    storeInbox(support, account.id, std::move(messages), cachedInboxMessages / 10);
}


}  // namespace corvane::bench
