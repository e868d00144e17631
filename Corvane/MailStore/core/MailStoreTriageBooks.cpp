// The start-up load of the triage and sending books and of the accounts' newest inbox messages:
// one task on the main executor that awaits each file in turn, then publishes everything at once.
// Changes made to the piles, tab corrections or Screener before it ends are made again on the
// loaded books and saved then, so neither they nor anything stored is lost.
#include <asio/co_spawn.hpp>
#include <asio/use_awaitable.hpp>

#include "Accounts/LocalJSONStore.h"
#include "Accounts/OwnerLock.h"
#include "MailStore/core/MailStore.h"
#include "Store/MessageLibrary.h"
#include "Support/Clock.h"
#include "Triage/OutboxStore.h"

namespace corvane {

namespace {

constexpr std::int64_t kInboxPreload = 300;

}  // namespace

void MailStore::loadTriageBooks(const std::vector<Uuid>& accounts) {
    std::vector<MailboxRef> inboxes;
    for (const auto& account : accounts) inboxes.push_back(MailboxRef{account, inboxPath(account)});
    std::weak_ptr<MailStore> weak = weak_from_this();
    StoreTask::spawn(env_.main, [weak, screener = screenerStore_, piles = pileStore_, followUps = followUpStore_, outbox = outboxStore_,
                                 ownerLock = env_.ownerLock, tabs = tabStore_, templates = templateStore_, library = library_,
                                 background = env_.background, inboxes](TaskHandle) -> asio::awaitable<void> {
        auto loadingScreener = screener->loadCheckedAsync();
        auto screenerLoad = co_await std::move(loadingScreener);
        auto loadingPiles = piles->loadAsync();
        auto pileBook = co_await std::move(loadingPiles);
        auto loadingFollowUps = followUps->loadAsync();
        auto followUpBook = co_await std::move(loadingFollowUps);
        // Only the owner of the outbox repairs sends a crash cut short; the helper may be sending
        // one right now otherwise.
        auto readOutbox = [outbox, ownerLock]() -> asio::awaitable<std::optional<OutboxStore::Load>> {
            if (ownerLock && ownerLock->isHeld()) (void)outbox->failInterruptedSends();
            co_return outbox->loadChecked();
        };
        auto loadingOutbox = asio::co_spawn(background, std::move(readOutbox), asio::use_awaitable);
        auto outboxRead = co_await std::move(loadingOutbox);
        auto outboxLoad = std::move(*outboxRead);
        auto loadingTabs = tabs->loadAsync();
        auto tabOverrides = co_await std::move(loadingTabs);
        auto loadingTemplates = templates->loadAsync();
        auto templateList = co_await std::move(loadingTemplates);
        // One account after the other: the message store's queue is shared with the syncs.
        std::vector<std::pair<Uuid, std::vector<MessageSummary>>> preloaded;
        for (const auto& inbox : inboxes) {
            auto reading = library->page(inbox.accountID, inbox.path, std::nullopt, kInboxPreload);
            auto page = co_await std::move(reading);
            if (page) preloaded.emplace_back(inbox.accountID, std::move(page->messages));
        }

        auto self = weak.lock();
        if (!self) co_return;
        if (const auto problem = outboxLoad.problem()) self->reportFileRecovery("outbox", problem->backup, problem->text);
        if (const auto problem = screenerLoad.problem())
            self->reportFileRecovery("Screener decisions", problem->backup, problem->text);

        self->triageBooksLoaded_ = true;
        auto pileChanges = std::exchange(self->earlyPileChanges_, {});
        auto tabChanges = std::exchange(self->earlyTabChanges_, {});
        auto screenerChanges = std::exchange(self->earlyScreenerChanges_, {});
        auto templateChanges = std::exchange(self->earlyTemplateChanges_, {});
        // Only a missing file means a first start: screening starts now. An unreadable one keeps
        // screening off, so a person who had it off doesn't suddenly have every new sender held.
        const bool firstStart = screenerLoad.isMissing();
        ScreenerBook loadedScreener = std::move(screenerLoad).value().value_or(ScreenerBook{});
        if (firstStart) loadedScreener.switchOn(self->env_.clock->now());
        self->changeBooks([&](StoreBooks& books) {
            books.screenerBook = loadedScreener;
            for (const auto& change : screenerChanges) change(books.screenerBook);
            if (pileBook) books.piles = std::move(*pileBook);
            for (const auto& change : pileChanges) change(books.piles);
            if (followUpBook) books.followUps = std::move(*followUpBook);
            books.outbox = std::move(outboxLoad).value().value_or(Outbox{});
            if (tabOverrides) books.tabOverrides = std::move(*tabOverrides);
            for (const auto& change : tabChanges) change(books.tabOverrides);
            if (templateList) books.templates = std::move(*templateList);
            for (const auto& change : templateChanges) change(books.templates);
        });
        if (firstStart || !screenerChanges.empty())
            self->writeScreener([screenerChanges](ScreenerBook& book) {
                for (const auto& change : screenerChanges) change(book);
            });
        // An outbox change made while loading (a message queued, say) is in the file but maybe
        // not in what was read: the file, read again, is the outbox to show and send from.
        if (self->outboxChanges_ > 0)
            self->changeOutbox([](Outbox&) {},
                               [weak](bool) {
                                   if (auto again = weak.lock()) again->restartOutboxTask();
                               });
        if (!pileChanges.empty()) self->savePiles();
        if (!tabChanges.empty()) self->saveTabOverrides();
        if (!templateChanges.empty()) self->templateStore_->saveAsync(self->books_.templates);

        // A list a sync delivered meanwhile is newer than the stored one.
        for (auto& [account, list] : preloaded)
            if (!self->inboxLists_.contains(account)) self->setInboxLists(account, std::move(list));
        if (self->selectedMailbox_ && isVirtualSource(*self->selectedMailbox_)) self->rebuildMessages();
        self->restartOutboxTask();
        self->checkFollowUps();
    });
}

}  // namespace corvane
