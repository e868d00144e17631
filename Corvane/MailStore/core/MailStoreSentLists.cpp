// The accounts' Sent lists as cached: who the user writes to, for address suggestions and To
// Reply. Read from the message store only (no server round trip), at most every 15 minutes unless
// asked.
#include <chrono>

#include "MailStore/core/MailStore.h"
#include "Store/MessageLibrary.h"
#include "Support/Clock.h"

namespace corvane {

namespace {

constexpr std::chrono::seconds sentListsFreshFor{900};
constexpr std::int64_t sentListLimit = 300;

}  // namespace

asio::awaitable<void> MailStore::refreshSentLists(bool force) {
    const Date now = env_.clock->now();
    if (!force && sentListsRead_ && now - *sentListsRead_ <= sentListsFreshFor) co_return;
    sentListsRead_ = now;
    std::weak_ptr<MailStore> weak = weak_from_this();
    auto library = library_;
    std::vector<std::pair<Uuid, std::string>> sent;
    for (const auto& account : accounts_)
        if (const auto mailbox = specialMailbox(SpecialUse::sent, account.id))
            sent.emplace_back(account.id, mailbox->path);
    for (const auto& [account, path] : sent) {
        auto reading = library->mailboxSnapshot(account, path, sentListLimit);
        std::optional<CachedMailbox> cached = co_await std::move(reading);
        auto self = weak.lock();
        if (!self) co_return;
        if (cached) self->setSentList(account, std::move(cached->messages));
    }
}

}  // namespace corvane
