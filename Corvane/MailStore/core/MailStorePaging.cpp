// Paging a mailbox back: older pages from the message store and, once it has run out, from the
// server; the unified inbox pages every account's inbox in turn. Up to two pages ahead of the
// one being shown are asked of the server, each below the lowest UID of the one before it as
// fetched, the next one as soon as its predecessor answers: the server's round trips overlap the
// writes and reads of the pages before. The store is read again once a page's write has landed,
// so the list shows what the store holds. Also the stored first page after a sync, and the
// write-back of changed search results.
#include <asio/async_result.hpp>
#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/post.hpp>
#include <asio/this_coro.hpp>
#include <asio/use_awaitable.hpp>

#include <algorithm>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <unordered_set>

#include "MailStore/core/MailStore.h"
#include "MessageList/UnifiedInbox.h"
#include "Platform/Logger.h"
#include "Protocols/MailErrorText.h"
#include "Store/MessageLibrary.h"
#include "Store/SearchQuery.h"
#include "Support/AwaitAll.h"

namespace corvane {

namespace {

constexpr std::int64_t pageLimit = 300;

std::optional<PageCursor> cursorAfter(const std::vector<MessageSummary>* list) {
    if (list == nullptr || list->empty()) return std::nullopt;
    return PageCursor(list->back());
}

// `fetched` without the messages whose id `listed` already has, in the order received. Only
// listed messages with a UID of the page are compared by id: paging back through a long list
// would otherwise spell out every listed message's id once per page.
std::vector<MessageSummary> unlisted(const std::vector<MessageSummary>& listed, std::vector<MessageSummary> fetched) {
    std::unordered_set<std::uint32_t> uids;
    uids.reserve(fetched.size());
    for (const auto& message : fetched) uids.insert(message.uid);
    std::unordered_set<std::string> known;
    for (const auto& message : listed)
        if (uids.contains(message.uid)) known.insert(message.id());
    if (known.empty()) return fetched;
    std::erase_if(fetched, [&](const MessageSummary& message) { return known.contains(message.id()); });
    return fetched;
}

}  // namespace

// The server's next older pages of one mailbox, asked ahead of the list: each page is asked as
// soon as the one before it answers, while fewer than `depth` wait to be taken. A page the list
// took before it answered still leads the chain: its answer asks the next one at once, before the
// list writes it, so the server isn't left waiting for the store. The chain runs on the session's
// own executor when it has one: an answer asks the next page there, without waiting for the main
// executor, which only takes pages and writes them. Its state is shared by the two, under `lock`.
struct MailStore::OlderPrefetch : std::enable_shared_from_this<MailStore::OlderPrefetch> {
    using Answer = std::optional<std::expected<OlderMessagesResult, StoreSession::Error>>;
    // One page asked: its answer comes once, on the chain's executor, and whoever took the page
    // waits for it on its own.
    struct Page {
        std::uint32_t below = 0;
        std::mutex lock;
        bool done = false;
        Answer answer;                 // nothing when the ask ended without one
        std::function<void()> waiter;  // resumes whoever waits for the answer

        void finish(Answer outcome) {
            std::function<void()> resume;
            {
                std::lock_guard guard(lock);
                done = true;
                answer = std::move(outcome);
                resume = std::move(waiter);
            }
            if (resume) resume();
        }
        // The answer, once it has come; the caller resumes on its own executor.
        asio::awaitable<Answer> wait() {
            {
                std::lock_guard guard(lock);
                if (done) co_return std::move(answer);
            }
            auto executor = co_await asio::this_coro::executor;
            auto initiation = [this, executor](auto handler) {
                auto shared = std::make_shared<decltype(handler)>(std::move(handler));
                std::function<void()> resume = [shared, executor] {
                    asio::post(executor, [shared] { (*shared)(); });
                };
                {
                    std::lock_guard guard(lock);
                    if (!done) {
                        waiter = std::move(resume);
                        return;
                    }
                }
                resume();
            };
            auto waiting = asio::async_initiate<decltype(asio::use_awaitable), void()>(std::move(initiation),
                                                                                       asio::use_awaitable);
            co_await std::move(waiting);
            std::lock_guard guard(lock);
            co_return std::move(answer);
        }
    };
    static constexpr std::size_t depth = 2;

    asio::any_io_executor executor;  // where the pages are asked and answered
    std::shared_ptr<StoreSession> session;
    std::string path;

    std::mutex lock;  // guards the rest
    bool cancelled = false;
    std::deque<std::shared_ptr<Page>> pages;  // asked and not yet taken; the next page the list needs first
    std::uint32_t lastAsked = 0;              // `below` of the newest page asked
    std::optional<std::uint32_t> nextBelow;   // where the chain goes on once there is room

    // The chain's first page.
    void start(std::uint32_t below) {
        std::lock_guard guard(lock);
        ask(below);
    }
    // With `lock` held: the ask is posted, so no answer can come while it is held.
    void ask(std::uint32_t below) {
        auto page = std::make_shared<Page>();
        page->below = below;
        lastAsked = below;
        nextBelow.reset();
        pages.push_back(page);
        auto run = [weak = weak_from_this(), page, session = session, path = path,
                    below]() -> asio::awaitable<void> {
            Answer answer;
            try {
                auto asking = session->olderMessages(path, below, static_cast<int>(pageLimit));
                answer = co_await std::move(asking);
            } catch (...) {
                // Nothing escapes into the executor; whoever takes the page asks again.
            }
            if (auto chain = weak.lock()) chain->answered(*page, answer);
            page->finish(std::move(answer));
        };
        asio::post(executor, [executor = executor, run = std::move(run)]() mutable {
            asio::co_spawn(executor, std::move(run), asio::detached);
        });
    }
    // A page has answered: when it is the newest asked, the chain goes on below its lowest UID.
    void answered(const Page& page, const Answer& answer) {
        std::lock_guard guard(lock);
        if (cancelled || page.below != lastAsked || !answer || !*answer) return;
        const OlderMessagesResult& result = **answer;
        if (!result.hasMore || result.messages.empty()) return;
        nextBelow = std::min_element(result.messages.begin(), result.messages.end(),
                                     [](const auto& a, const auto& b) { return a.uid < b.uid; })
                        ->uid;
        askNextLocked();
    }
    // With `lock` held: asks the page below the last answered one while fewer than `depth` wait.
    void askNextLocked() {
        if (!cancelled && nextBelow && pages.size() < depth) ask(*nextBelow);
    }
    void askNext() {
        std::lock_guard guard(lock);
        askNextLocked();
    }
    // Whether the chain's next page is the one below `below`, asked or still to ask.
    bool continuesBelow(std::uint32_t below) {
        std::lock_guard guard(lock);
        return (!pages.empty() && pages.front()->below == below) || (pages.empty() && nextBelow == below);
    }
    // The page below `below` when it is the next one asked; the rest stays asked.
    std::shared_ptr<Page> take(std::uint32_t below) {
        std::lock_guard guard(lock);
        if (pages.empty() || pages.front()->below != below) return nullptr;
        auto page = std::move(pages.front());
        pages.pop_front();
        askNextLocked();
        return page;
    }
    // Answers still to come are dropped; a page already taken keeps its own.
    void cancel() {
        std::lock_guard guard(lock);
        cancelled = true;
        pages.clear();
        nextBelow.reset();
    }
};

void MailStore::setLoadingOlder(bool on) {
    if (requests_.isLoadingOlder == on) return;
    requests_.isLoadingOlder = on;
    notify(StoreGroup::activity);
}

asio::awaitable<std::vector<MessageSummary>> MailStore::storedMessages(MailboxRef ref, std::int64_t limit,
                                                                       std::vector<MessageSummary> fallback) {
    auto library = library_;
    auto read = library->page(ref.accountID, ref.path, std::nullopt, std::max(limit, pageLimit));
    auto page = co_await std::move(read);
    if (!page || !page->uidValidity) co_return fallback;
    co_return std::move(page->messages);
}

void MailStore::resetOlderPaging() {
    if (olderTask_) (*olderTask_)->cancel();
    olderTask_.reset();
    for (auto& [ref, prefetch] : olderPrefetches_) prefetch->cancel();
    olderPrefetches_.clear();
    setLoadingOlder(false);
    if (!selectedMailbox_) return;
    olderExhausted_.erase(*selectedMailbox_);
    if (isUnifiedInboxSelected())
        for (const auto& account : accounts_) olderExhausted_.erase(MailboxRef{account.id, inboxPath(account.id)});
}

bool MailStore::canLoadOlder() const {
    if (isSearchActive() || !selectedMailbox_) return false;
    const MailboxRef& ref = *selectedMailbox_;
    if (ref == MailboxRef::allInboxes())
        return std::any_of(accounts_.begin(), accounts_.end(), [&](const MailAccount& account) {
            return !olderExhausted_.contains(MailboxRef{account.id, inboxPath(account.id)});
        });
    if (unifiedFolder(ref)) return canLoadOlderInUnifiedFolder();
    if (ref.accountID == MailboxRef::virtualAccountID()) return false;
    return !olderExhausted_.contains(ref);
}

void MailStore::loadOlder() {
    if (!canLoadOlder() || requests_.isLoadingOlder || !selectedMailbox_) return;
    const MailboxRef ref = *selectedMailbox_;
    if (unifiedFolder(ref)) {
        loadOlderInUnifiedFolder();
        return;
    }
    setLoadingOlder(true);
    std::weak_ptr<MailStore> weak = weak_from_this();
    if (ref == MailboxRef::allInboxes()) {
        std::vector<MailboxRef> pending;
        for (const auto& account : accounts_) {
            MailboxRef inbox{account.id, inboxPath(account.id)};
            if (!olderExhausted_.contains(inbox)) pending.push_back(std::move(inbox));
        }
        olderTask_ = StoreTask::spawn(env_.main, [weak, pending](TaskHandle task) -> asio::awaitable<void> {
            auto self = weak.lock();
            if (!self) co_return;
            auto run = self->loadOlderInboxes(pending, task);
            self.reset();
            co_await std::move(run);
        });
        return;
    }
    const auto cursor = cursorAfter(&messages_.get());
    olderTask_ = StoreTask::spawn(env_.main, [weak, ref, cursor](TaskHandle task) -> asio::awaitable<void> {
        auto self = weak.lock();
        if (!self) co_return;
        auto run = self->loadOlderMessages(ref, cursor, task);
        self.reset();
        co_await std::move(run);
    });
}

asio::awaitable<void> MailStore::loadOlderMessages(MailboxRef ref, std::optional<PageCursor> cursor, TaskHandle task) {
    std::weak_ptr<MailStore> weak = weak_from_this();
    auto fetch = fetchOlderPage(ref, cursor);
    auto fetched = co_await std::move(fetch);
    auto self = weak.lock();
    if (!self || task->isCancelled() || self->selectedMailbox_ != ref) co_return;
    if (!fetched) {
        self->olderExhausted_.insert(ref);
    } else {
        auto added = self->hidingPendingRemovalsShown(unlisted(self->messages_, std::move(*fetched)));
        if (!added.empty()) {
            const std::uint64_t revision = self->messagesRevision_;
            auto& loaded = self->messages_.edit();
            loaded.insert(loaded.end(), std::make_move_iterator(added.begin()),
                          std::make_move_iterator(added.end()));
            // The page joins the cached list base instead of the whole list being threaded and
            // classified again. notify() moves the revision on by one.
            auto key = self->listBaseKey();
            key.messagesRevision = revision + 1;
            self->listPipeline_->appended(revision, std::move(key), [&self] { return self->listBaseInput(); });
            self->notify(StoreGroup::messages);
        }
    }
    self->setLoadingOlder(false);
}

asio::awaitable<void> MailStore::loadOlderInboxes(std::vector<MailboxRef> pending, TaskHandle task) {
    std::weak_ptr<MailStore> weak = weak_from_this();
    // Every account's page is read at once (each account has a store of its own), and the pages
    // are taken in the accounts' order once all have come.
    std::vector<std::expected<std::optional<std::vector<MessageSummary>>, std::exception_ptr>> fetched;
    {
        auto self = weak.lock();
        if (!self) co_return;
        const auto executor = self->env_.main;
        const auto read = [](std::weak_ptr<MailStore> weak, MailboxRef ref, std::optional<PageCursor> cursor)
            -> asio::awaitable<std::optional<std::vector<MessageSummary>>> {
            auto self = weak.lock();
            if (!self) co_return std::nullopt;
            auto fetch = self->fetchOlderPage(ref, cursor);
            self.reset();
            co_return co_await std::move(fetch);
        };
        std::vector<asio::awaitable<std::optional<std::vector<MessageSummary>>>> reads;
        for (const auto& ref : pending) {
            const auto source = self->unifiedSources_.find(ref.accountID);
            const auto cursor =
                cursorAfter(source != self->unifiedSources_.end() ? &source->second : nullptr);
            reads.push_back(read(weak, ref, cursor));
        }
        self.reset();
        auto all = awaitAll(executor, std::move(reads));
        fetched = co_await std::move(all);
    }
    for (const auto& page : fetched)
        if (!page) std::rethrow_exception(page.error());
    auto self = weak.lock();
    if (!self || task->isCancelled() || !self->isUnifiedInboxSelected()) co_return;
    UnifiedInbox::AccountLists pages;  // what each account's source took
    for (std::size_t i = 0; i < pending.size(); ++i) {
        const MailboxRef& ref = pending[i];
        auto& older = *fetched[i];
        if (!older) {
            self->olderExhausted_.insert(ref);
            continue;
        }
        auto& list = self->unifiedSources_[ref.accountID];
        auto added = self->hidingPendingRemovals(unlisted(list, std::move(*older)), ref.accountID);
        list.insert(list.end(), added.begin(), added.end());
        auto& page = pages[ref.accountID];
        page.insert(page.end(), std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
    }
    self->showUnifiedPages(pages);
    self->setLoadingOlder(false);
}

void MailStore::showUnifiedPages(const UnifiedInbox::AccountLists& pages) {
    if (unifiedMergeRevision_ != messagesRevision_) {
        showUnifiedSources();
        return;
    }
    std::vector<Uuid> order;
    for (const auto& account : visibleAccounts()) order.push_back(account.id);
    const std::uint64_t revision = messagesRevision_;
    auto& loaded = messages_.edit();
    const auto page = UnifiedInbox::mergeInto(loaded, pages, order);
    if (page.empty()) {
        unifiedMergeRevision_ = messagesRevision_;
        return;
    }
    // The page joins the cached list base, each account's conversations threaded on their own,
    // instead of every account's list being threaded again. notify() moves the revision on by one.
    auto key = listBaseKey();
    key.messagesRevision = revision + 1;
    listPipeline_->appended(revision, std::move(key), [this] { return listBaseInput(); }, page);
    notify(StoreGroup::messages);
    unifiedMergeRevision_ = messagesRevision_;
}

asio::awaitable<std::optional<std::vector<MessageSummary>>> MailStore::fetchOlderPage(MailboxRef ref,
                                                                                     std::optional<PageCursor> cursor) {
    std::weak_ptr<MailStore> weak = weak_from_this();
    auto library = library_;
    // The floor comes with the stored page: a short page needs it at once, and one step of the
    // store's queue is one hand-off there and back instead of two.
    auto readLocal = library->pageWithFloor(ref.accountID, ref.path, cursor, pageLimit);
    auto localPage = co_await std::move(readLocal);
    std::vector<MessageSummary> local =
        localPage ? std::move(localPage->page.messages) : std::vector<MessageSummary>{};
    if (static_cast<std::int64_t>(local.size()) == pageLimit) co_return local;
    const auto shortPage = [&local]() -> std::optional<std::vector<MessageSummary>> {
        if (local.empty()) return std::nullopt;
        return local;
    };

    auto self = weak.lock();
    if (!self) co_return shortPage();
    auto session = self->session(ref.accountID);
    if (!session) co_return shortPage();
    self.reset();
    const std::optional<StoredMailboxFloor> state =
        localPage ? std::optional(localPage->floor) : std::nullopt;
    const std::optional<std::uint32_t> below = state ? state->lowestUID : std::nullopt;

    // The page asked ahead, when it starts where this one must; otherwise the pages asked ahead
    // are of another cursor and go.
    std::shared_ptr<OlderPrefetch::Page> prefetched;
    self = weak.lock();
    if (!self) co_return shortPage();
    if (const auto found = self->olderPrefetches_.find(ref); found != self->olderPrefetches_.end()) {
        if (below) prefetched = found->second->take(*below);
        if (!prefetched) {
            found->second->cancel();
            self->olderPrefetches_.erase(found);
        }
    }
    self.reset();
    std::optional<std::expected<OlderMessagesResult, StoreSession::Error>> asked;
    if (prefetched) {
        auto waiting = prefetched->wait();
        asked = co_await std::move(waiting);
    }
    if (!asked) {
        auto asking = session->olderMessages(ref.path, below, static_cast<int>(pageLimit));
        asked = co_await std::move(asking);
    }
    auto& answer = *asked;
    if (!answer) {
        Logger("sync").error("Corvane: loading older messages failed: " + MailErrorText::message(answer.error()));
        co_return local;
    }
    if (state && state->uidValidity && *state->uidValidity != answer->uidValidity) co_return shortPage();

    std::optional<std::uint32_t> lowestFetched;
    for (const auto& message : answer->messages)
        if (!lowestFetched || message.uid < *lowestFetched) lowestFetched = message.uid;
    // The next page is asked before this one is handed to the store, so the server has it at once.
    self = weak.lock();
    if (self && answer->hasMore && lowestFetched) self->prefetchOlder(ref, session, *lowestFetched);
    self.reset();
    // While older pages follow, the store leaves its idle merging until they have landed. The
    // list is what the store holds once the page is in, read in the write's own step.
    auto reread = library->storeMessagesThenPage(answer->messages, answer->uidValidity, ref.accountID,
                                                 ref.path, answer->hasMore, cursor, pageLimit);
    auto stored = co_await std::move(reread);
    std::vector<MessageSummary> result = stored ? std::move(stored->messages) : std::move(answer->messages);
    if (result.empty() && !answer->hasMore) co_return std::nullopt;
    co_return result;
}

void MailStore::prefetchOlder(const MailboxRef& ref, const std::shared_ptr<StoreSession>& session,
                              std::uint32_t below) {
    auto& prefetch = olderPrefetches_[ref];
    // Pages asked ahead already continue below the one just fetched.
    if (prefetch && prefetch->session == session && prefetch->continuesBelow(below)) {
        prefetch->askNext();
        return;
    }
    if (prefetch) prefetch->cancel();
    prefetch = std::make_shared<OlderPrefetch>();
    prefetch->executor = session->executor().value_or(env_.main);
    prefetch->session = session;
    prefetch->path = ref.path;
    prefetch->start(below);
}

void MailStore::persistSearchResults(const std::set<std::string>& ids) {
    if (!serverResults_) return;
    std::vector<std::pair<MailboxRef, std::vector<MessageSummary>>> groups;
    for (const auto& result : *serverResults_) {
        if (!ids.contains(result.id()) || serverHitIDs_.contains(result.id())) continue;
        if (!result.accountID || *result.accountID == MailboxRef::virtualAccountID()) continue;
        const MailboxRef mailbox{*result.accountID, result.mailbox};
        if (selectedMailbox_ == mailbox) continue;
        auto group = std::find_if(groups.begin(), groups.end(), [&](const auto& entry) { return entry.first == mailbox; });
        if (group == groups.end()) group = groups.insert(groups.end(), {mailbox, {}});
        group->second.push_back(result);
        group->second.back().accountID.reset();
    }
    for (auto& [mailbox, messages] : groups) {
        const auto validity = uidValidity_.find(mailbox);
        if (validity == uidValidity_.end()) continue;
        library_->storeMessages(std::move(messages), validity->second, mailbox.accountID, mailbox.path);
    }
}

}  // namespace corvane
