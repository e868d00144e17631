/*
 * Keeps one message store per account, opens it on first use and runs work on it through a
 * per-account queue. enqueue puts an operation behind the account's current tail; runQueued waits
 * for that tail, obtains the store, runs the step, records a failure as the account's last error
 * and signals the end. Searches take no place in the queue: they wait for the tail they find, then
 * read, and the accounts' answers are merged newest first. lock_ guards the shared maps and is
 * released before awaiting, so what was read under it may have changed after a wait.
 */
#include "Store/MessageLibrary.h"

#include <asio/associated_executor.hpp>
#include <asio/async_result.hpp>
#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/execution/outstanding_work.hpp>
#include <asio/post.hpp>
#include <asio/prefer.hpp>
#include <asio/use_awaitable.hpp>

#include <algorithm>
#include <chrono>
#include <exception>
#include <functional>
#include <iterator>
#include <mutex>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

#include "MIME/ParsedMessage.h"
#include "Store/IndexedBody.h"
#include "Store/SQLiteMessageStore.h"
#include "Store/UnusableDatabase.h"
#include "Support/AwaitAll.h"
#include "Support/Text.h"

namespace corvane {

// Completes once and wakes every waiter, present and future, each on its own executor. The tail
// of an account's queue and the end of each queued operation.
struct MessageLibrary::Signal {
    // The waiters are taken out under the mutex but woken after it is released. A wait() that gets
    // the mutex later sees done and wakes itself, so no waiter is missed between the two steps. A
    // second call finds an empty list and wakes nobody.
    void set() {
        std::vector<std::move_only_function<void()>> waiting;
        {
            std::lock_guard guard(mutex);
            done = true;
            waiting.swap(waiters);
        }
        for (auto& wake : waiting) wake();
    }

    // Suspends the caller until set() has run, or posts its resumption at once when it already
    // has. The Signal is captured by pointer, so it must stay alive for the whole wait; the
    // coroutines here hold a shared_ptr to it, or to its owner, in their frame.
    asio::awaitable<void> wait() {
        co_await asio::async_initiate<decltype(asio::use_awaitable), void()>(
            [this](auto handler) {
                // Tracked work: a waiter keeps its context running until it is woken.
                auto executor = asio::prefer(asio::any_io_executor(asio::get_associated_executor(handler)),
                                             asio::execution::outstanding_work.tracked);
                // The handler is posted rather than called, so the waiter resumes on its own
                // executor and not inside set().
                std::move_only_function<void()> wake = [handler = std::move(handler), executor]() mutable {
                    asio::post(executor, std::move(handler));
                };
                std::unique_lock guard(mutex);
                // Checking done and adding the waiter happen under one hold of the mutex;
                // otherwise set() could run in between and leave this waiter in a list that nobody
                // empties again.
                if (done) {
                    guard.unlock();
                    wake();
                } else {
                    waiters.push_back(std::move(wake));
                }
            },
            asio::use_awaitable);
    }

    std::mutex mutex;
    bool done = false;
    std::vector<std::move_only_function<void()>> waiters;
};

// Body requests queued one after another for an account, written by one step.
struct MessageLibrary::BodyBatch {
    struct Entry {
        std::shared_ptr<const ParsedMessage> message;
        std::string mailbox;
        std::uint32_t uid = 0;
    };
    // The messages asked for, each once. Guarded by the library's lock; fixed once `started`.
    std::vector<Entry> entries;
    // Mailbox and UID of the entries, the pair that tells whether a body has already been asked
    // for.
    std::set<std::pair<std::string, std::uint32_t>> keys;
    // Set under the library's lock when the step begins; from then on new bodies need a new batch.
    bool started = false;
    bool finished = false;  // set when the step ends, however it ends
};

// An open in progress or done: any number of callers wait for the same store.
struct MessageLibrary::StoreTask {
    Signal opened;
    std::shared_ptr<MessageStore> store;  // set before `opened`
};

// One queued piece of work as its caller sees it. value is written before done is set and read
// after waiting for done, so it needs no lock. Where T is itself an optional, an outer absence
// means there was no result and an inner one means the store returned none.
template <class T>
struct MessageLibrary::Operation {
    std::shared_ptr<Signal> done = std::make_shared<Signal>();
    std::optional<T> value;  // absent: no result (a failure, or a removed account)
};

namespace {

// The value of a write: true once it succeeded.
asio::awaitable<std::expected<bool, StoreError>> succeeded(MessageStore::Result<void> operation) {
    // std::optional cannot hold void, so a write that returns nothing reports true as the value
    // its Operation keeps.
    auto result = co_await std::move(operation);
    if (!result) co_return std::unexpected(result.error());
    co_return true;
}

// The shared_ptr parameter lives in the coroutine frame and keeps the store alive until closing
// ends. The outcome of close() is not looked at, so the step reports true unless an exception
// leaves it.
asio::awaitable<std::expected<bool, StoreError>> closeStore(std::shared_ptr<MessageStore> store) {
    auto closing = store->close();
    co_await std::move(closing);
    co_return true;
}

asio::awaitable<std::expected<bool, StoreError>> nothingToDo(std::shared_ptr<MessageStore>) {
    co_return true;
}

// Reads the page first and the floor second, as one queue step, so no other queued operation of
// the account can run between them. A failure of either read fails the pair.
MessageStore::Result<MessageLibrary::PageWithFloor> readPageWithFloor(std::shared_ptr<MessageStore> store,
                                                                      std::string mailbox,
                                                                      std::optional<PageCursor> cursor,
                                                                      std::int64_t limit) {
    auto reading = store->page(mailbox, cursor, limit);
    auto page = co_await std::move(reading);
    if (!page) co_return std::unexpected(page.error());
    auto flooring = store->mailboxFloor(std::move(mailbox));
    auto floor = co_await std::move(flooring);
    if (!floor) co_return std::unexpected(floor.error());
    co_return MessageLibrary::PageWithFloor{std::move(*page), *floor};
}

// Negative when later in fact precedes earlier, which runIdleClose relies on for a store used
// after the closing was asked for.
double secondsBetween(Date later, Date earlier) {
    return std::chrono::duration<double>(later - earlier).count();
}

// How far back the subscriptions page reaches without a start date: 365 days.
constexpr std::chrono::seconds kSubscriptionReach{31'536'000};

// Stamps a store's answer with its account, so that a message's origin can still be told once
// several lists are merged.
std::vector<MessageSummary> taggedWith(std::vector<MessageSummary> messages, const Uuid& account) {
    for (MessageSummary& message : messages) message.accountID = account;
    return messages;
}

}  // namespace

std::shared_ptr<MessageLibrary> MessageLibrary::create(std::filesystem::path root,
                                                       asio::any_io_executor executor, StoreFactory factory,
                                                       TimeSource clock) {
    if (!clock) clock = [] { return corvane::currentDate(); };
    // The object must be owned by a shared_ptr: its coroutines hold it through shared_from_this(),
    // which throws std::bad_weak_ptr on an object without such an owner.
    return std::make_shared<MessageLibrary>(Token{}, std::move(root), std::move(executor), std::move(factory),
                                            std::move(clock));
}

MessageLibrary::MessageLibrary(Token, std::filesystem::path root, asio::any_io_executor executor,
                               StoreFactory factory, TimeSource clock)
    : root_(std::move(root)),
      executor_(std::move(executor)),
      factory_(std::move(factory)),
      clock_(std::move(clock)) {}

MessageLibrary::~MessageLibrary() = default;

// One folder per account under the root. openStore builds the same path itself and removeStore
// deletes by this one, so the two must stay in step.
std::filesystem::path MessageLibrary::databaseURL(const Uuid& account) const {
    return root_ / account.string() / storeFileName;
}

// Counts opens that were started, not stores open now: closing a store and using it again adds one
// more.
std::int64_t MessageLibrary::openCount() const {
    std::lock_guard guard(lock_);
    return openCount_;
}

std::optional<std::string> MessageLibrary::lastError(const Uuid& account) const {
    std::lock_guard guard(lock_);
    const auto found = errors_.find(account);
    if (found == errors_.end()) return std::nullopt;
    return found->second;
}

std::set<Uuid> MessageLibrary::openAccountIDs() const {
    std::lock_guard guard(lock_);
    std::set<Uuid> ids;
    // Includes accounts whose store is still being opened, since the entry is made before the open
    // starts.
    for (const auto& [account, task] : stores_) ids.insert(account);
    return ids;
}

// Keeps just the latest failure per account. It takes lock_ itself, so the callers here release
// the lock first.
void MessageLibrary::record(const Uuid& account, std::string text) {
    std::lock_guard guard(lock_);
    // A removed account has no last error. Work that was waiting behind the removal's close step
    // can still reach the closed store before the account is marked removed; its failure would
    // otherwise outlive the removal.
    if (removed_.contains(account)) return;
    errors_[account] = std::move(text);
}

// --- Stores -------------------------------------------------------------------------------------

asio::awaitable<std::shared_ptr<MessageStore>> MessageLibrary::store(Uuid account) {
    const Date now = clock_();
    std::shared_ptr<StoreTask> task;
    bool start = false;
    {
        std::lock_guard guard(lock_);
        // The first caller creates the entry and starts the open; callers that come while it runs
        // find the entry and wait for the same task. Each call also renews the last-used time,
        // which keeps the store from being closed as idle.
        if (!removed_.contains(account)) {
            lastUsed_[account] = now;
            std::shared_ptr<StoreTask>& entry = stores_[account];
            if (!entry) {
                ++openCount_;
                entry = std::make_shared<StoreTask>();
                start = true;
            }
            task = entry;
        }
    }
    // A removed account gets a fresh in-memory store that is not put in stores_, so late work does
    // not bring the deleted database file back.
    if (!task) co_return SQLiteMessageStore::inMemory(account, executor_);
    if (start) asio::co_spawn(executor_, openStore(shared_from_this(), account, task), asio::detached);
    auto opened = task->opened.wait();
    co_await std::move(opened);
    co_return task->store;
}

// Fills task->store and then sets opened, on success and failure alike; without the signal the
// callers of store() would wait for good. A failure is therefore recorded and answered with an
// in-memory store rather than passed on.
asio::awaitable<void> MessageLibrary::openStore(std::shared_ptr<MessageLibrary> self, Uuid account,
                                                std::shared_ptr<StoreTask> task) {
    const std::filesystem::path folder = self->root_ / account.string();
    const std::filesystem::path database = folder / storeFileName;
    try {
        // A store made by the factory is used as it is: setting an unusable file aside and
        // importing the legacy cache apply only to the SQLite store opened in the other branch.
        if (self->factory_) {
            auto made = self->factory_(account, database);
            if (made) {
                task->store = std::move(*made);
            } else {
                self->record(account, made.error().description());
                task->store = SQLiteMessageStore::inMemory(account, self->executor_);
            }
        } else {
            std::shared_ptr<SQLiteMessageStore> store;
            auto opened =
                SQLiteMessageStore::open(account, database, StoreSchema::current(), self->executor_);
            if (opened) {
                store = std::move(*opened);
            } else {
                self->record(account, opened.error().description());
                // A damaged file, or one from a newer version, is kept aside and replaced; any other
                // failure leaves the file alone and works in memory until this store is closed.
                if (opened.error().isUnusableDatabase()) {
                    setAsideUnusableDatabase(database);
                    // One more try after the file was set aside. If the move failed, this open can
                    // fail again and the in-memory store below takes over. A successful retry
                    // leaves the error recorded above in place.
                    if (auto again = SQLiteMessageStore::open(account, database, StoreSchema::current(),
                                                              self->executor_))
                        store = std::move(*again);
                }
                if (!store) store = SQLiteMessageStore::inMemory(account, self->executor_);
            }
            // The import runs before the store is handed to the waiters, so none of them reads
            // while it is still under way. If it reports a failure, that is recorded and the store
            // is used all the same.
            auto importing = store->importLegacyCache(folder);
            auto report = co_await std::move(importing);
            if (!report) self->record(account, report.error().description());
            task->store = std::move(store);
        }
    } catch (const std::exception& error) {
        self->record(account, error.what());
    } catch (...) {
        // Whatever happened, the waiters must be woken below.
        self->record(account, "unexpected failure");
    }
    // No store is set when an exception left the block above. That includes one thrown during the
    // import, because task->store is assigned only after it.
    if (!task->store) task->store = SQLiteMessageStore::inMemory(account, self->executor_);
    task->opened.set();
}

void MessageLibrary::setAsideUnusableDatabase(const std::filesystem::path& database) {
    UnusableDatabase::setAside(database, corvane::currentDate());  // a failed move is skipped
}

// --- The per-account queue ----------------------------------------------------------------------

template <class T>
std::shared_ptr<MessageLibrary::Operation<T>> MessageLibrary::enqueue(const Uuid& account, Step<T> step,
                                                                      std::shared_ptr<BodyBatch> openBatch) {
    auto operation = std::make_shared<Operation<T>>();
    std::shared_ptr<Signal> previous;
    {
        // Taking the old tail and installing the new one is a single step under the lock, which
        // gives operations the order of their enqueue calls. On a new queue, operation 1 gets a
        // null previous and becomes the tail; operation 2 then waits for 1, and operation 3 for 2.
        std::lock_guard guard(lock_);
        previous = std::exchange(tails_[account], operation->done);
        // An operation other than a body batch closes the batch to newcomers. Given a batch, a
        // delete and then a body request, the request must start a batch behind the delete;
        // joining the earlier one would move it ahead of the delete.
        if (openBatch)
            openBatches_[account] = std::move(openBatch);
        else
            openBatches_.erase(account);
    }
    // Started outside the lock; its place in the queue is already fixed by `previous`.
    asio::co_spawn(executor_,
                   runQueued<T>(shared_from_this(), std::move(previous), account, std::move(step), operation),
                   asio::detached);
    return operation;
}

template <class T>
asio::awaitable<void> MessageLibrary::runQueued(std::shared_ptr<MessageLibrary> self,
                                                std::shared_ptr<Signal> previous, Uuid account, Step<T> step,
                                                std::shared_ptr<Operation<T>> operation) {
    try {
        // The first operation of an account has nothing to wait for.
        if (previous) {
            auto turn = previous->wait();
            co_await std::move(turn);
        }
        // Checked after the wait, not when queued, since a removal may have run in the meantime.
        // The step is then skipped and value stays absent, but the queue still moves on.
        bool removed = false;
        {
            std::lock_guard guard(self->lock_);
            removed = self->removed_.contains(account);
        }
        if (!removed) {
            auto obtaining = self->store(account);
            std::shared_ptr<MessageStore> store = co_await std::move(obtaining);
            // The step stays in this coroutine's frame until the work it returned has finished, so
            // its captures remain alive that long.
            auto running = step(store);
            auto result = co_await std::move(running);
            if (result) {
                operation->value = std::move(*result);
            } else {
                self->record(account, result.error().description());
            }
        }
    } catch (const std::exception& error) {
        self->record(account, error.what());
    } catch (...) {
        // Whatever happened, the waiters must be woken below.
        self->record(account, "unexpected failure");
    }
    // Comes after value is written, and on failure too, because both the caller and the next
    // operation in the queue wait for it.
    operation->done->set();
}

// Takes a turn in the queue like runQueued but does not go through store(), which would renew the
// last-used time and open a store that is not open. The value is true only when a store was
// closed.
asio::awaitable<void> MessageLibrary::runIdleClose(std::shared_ptr<MessageLibrary> self,
                                                   std::shared_ptr<Signal> previous, Uuid account, Date now,
                                                   double idleFor,
                                                   std::shared_ptr<Operation<bool>> operation) {
    operation->value = false;
    try {
        if (previous) {
            auto turn = previous->wait();
            co_await std::move(turn);
        }
        std::shared_ptr<StoreTask> task;
        bool usedMeanwhile = false;
        {
            std::lock_guard guard(self->lock_);
            const auto used = self->lastUsed_.find(account);
            // The use time is compared again because work queued earlier may have used the store
            // since the candidates were picked. With idleFor 300, a use 20 seconds after now gives
            // -20, and 300 > -20 keeps the store open.
            if (used != self->lastUsed_.end() && idleFor > secondsBetween(now, used->second)) {
                usedMeanwhile = true;
            } else {
                if (used != self->lastUsed_.end()) self->lastUsed_.erase(used);
                if (const auto found = self->stores_.find(account); found != self->stores_.end()) {
                    // Dropping the entry under the lock before closing makes a later store() call
                    // start a fresh open instead of receiving the store that is being closed.
                    task = std::move(found->second);
                    self->stores_.erase(found);
                }
            }
        }
        if (!usedMeanwhile && task) {
            // The open may still be running, for a search can start one without a place in the
            // queue; task->store is not set until it ends.
            auto opened = task->opened.wait();
            co_await std::move(opened);
            auto closing = task->store->close();
            co_await std::move(closing);
            operation->value = true;
        }
    } catch (const std::exception& error) {
        self->record(account, error.what());
    } catch (...) {
        // Whatever happened, the waiters must be woken below.
        self->record(account, "unexpected failure");
    }
    operation->done->set();
}

asio::awaitable<std::vector<Uuid>> MessageLibrary::closeIdleStores(std::set<Uuid> keepOpen,
                                                                   std::optional<Date> now, double idleFor) {
    const Date at = now ? *now : clock_();
    std::vector<Uuid> candidates;
    {
        std::lock_guard guard(lock_);
        for (const auto& [account, task] : stores_) {
            if (keepOpen.contains(account)) continue;
            const auto used = lastUsed_.find(account);
            // A store with no recorded use counts as idle. The bound is inclusive: with idleFor
            // 300, a store unused for 300 seconds is a candidate and one unused for 299 is not.
            if (used == lastUsed_.end() || secondsBetween(at, used->second) >= idleFor)
                candidates.push_back(account);
        }
    }
    std::vector<Uuid> closed;
    // Candidates are closed one after another, each behind its account's queued work, so the call
    // returns only after the work ahead of each close has ended.
    for (const Uuid& account : candidates) {
        auto operation = std::make_shared<Operation<bool>>();
        std::shared_ptr<Signal> previous;
        {
            std::lock_guard guard(lock_);
            previous = std::exchange(tails_[account], operation->done);
            openBatches_.erase(account);
        }
        asio::co_spawn(executor_,
                       runIdleClose(shared_from_this(), std::move(previous), account, at, idleFor, operation),
                       asio::detached);
        auto finished = operation->done->wait();
        co_await std::move(finished);
        // An account used in the meantime reports false and is left out of the list.
        if (operation->value.value_or(false)) closed.push_back(account);
    }
    co_return closed;
}

// Queues the close as an ordinary step, so earlier work is done first. The step gets its store
// through store(), which opens one if none is open. account is a reference, so the caller must
// keep it alive until the returned awaitable has finished.
asio::awaitable<void> MessageLibrary::closeInTurn(const Uuid& account) {
    auto operation = enqueue<bool>(account, closeStore);
    auto finished = operation->done->wait();
    co_await std::move(finished);
}

asio::awaitable<void> MessageLibrary::closeAllStores() {
    std::vector<Uuid> accounts;
    {
        // The ids are copied first because stores_ may change during the waits below, which run
        // without the lock.
        std::lock_guard guard(lock_);
        for (const auto& [account, task] : stores_) accounts.push_back(account);
    }
    for (const Uuid& account : accounts) {
        auto closing = closeInTurn(account);
        co_await std::move(closing);
    }
    std::lock_guard guard(lock_);
    stores_.clear();
}

asio::awaitable<void> MessageLibrary::removeStore(Uuid account) {
    // The order matters: the close runs behind the queued work, then the account is marked
    // removed, and only then are the files deleted. Queued work whose turn comes after the mark is
    // skipped instead of creating the database again.
    auto closing = closeInTurn(account);
    co_await std::move(closing);
    {
        std::lock_guard guard(lock_);
        stores_.erase(account);
        errors_.erase(account);
        lastUsed_.erase(account);
        removed_.insert(account);
    }
    const std::string database = databaseURL(account).string();
    // The database itself and the two files SQLite keeps beside it in WAL mode.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::error_code error;
        std::filesystem::remove(database + suffix, error);  // a failed deletion is skipped
    }
}

// --- Operations ---------------------------------------------------------------------------------

asio::awaitable<std::optional<MessagePage>> MessageLibrary::page(Uuid account, std::string mailbox,
                                                                 std::optional<PageCursor> cursor,
                                                                 std::int64_t limit) {
    // The step owns its copy of the arguments, since it runs later from the queue. An absent
    // result means a failure, whose text is in lastError, or a removed account.
    auto operation = enqueue<MessagePage>(
        account, [mailbox = std::move(mailbox), cursor, limit](std::shared_ptr<MessageStore> store) {
            return store->page(mailbox, cursor, limit);
        });
    auto finished = operation->done->wait();
    co_await std::move(finished);
    co_return std::move(operation->value);
}

asio::awaitable<std::optional<CachedMailbox>> MessageLibrary::mailboxSnapshot(Uuid account,
                                                                              std::string mailbox,
                                                                              std::int64_t limit) {
    auto operation = enqueue<std::optional<CachedMailbox>>(
        account, [mailbox = std::move(mailbox), limit](std::shared_ptr<MessageStore> store) {
            return store->mailboxSnapshot(mailbox, limit);
        });
    auto finished = operation->done->wait();
    co_await std::move(finished);
    // value is an optional within an optional here. An outer absence (failed or removed) and an
    // inner one (the store returned none) both become nullopt, so the result alone does not tell
    // them apart.
    if (!operation->value) co_return std::nullopt;
    co_return std::move(*operation->value);
}

asio::awaitable<std::optional<StoredMailboxState>> MessageLibrary::mailboxState(Uuid account,
                                                                                std::string mailbox) {
    auto operation = enqueue<std::optional<StoredMailboxState>>(
        account, [mailbox = std::move(mailbox)](std::shared_ptr<MessageStore> store) {
            return store->mailboxState(mailbox);
        });
    auto finished = operation->done->wait();
    co_await std::move(finished);
    if (!operation->value) co_return std::nullopt;
    co_return std::move(*operation->value);
}

asio::awaitable<std::optional<MessageLibrary::PageWithFloor>> MessageLibrary::pageWithFloor(
    Uuid account, std::string mailbox, std::optional<PageCursor> cursor, std::int64_t limit) {
    auto operation = enqueue<PageWithFloor>(
        account, [mailbox = std::move(mailbox), cursor, limit](std::shared_ptr<MessageStore> store) {
            return readPageWithFloor(std::move(store), mailbox, cursor, limit);
        });
    auto finished = operation->done->wait();
    co_await std::move(finished);
    co_return std::move(operation->value);
}

MessageStore::Result<MessagePage> MessageLibrary::writeThenPage(
    std::shared_ptr<MessageLibrary> self, Uuid account, std::shared_ptr<MessageStore> store,
    std::vector<MessageSummary> messages, std::uint32_t uidValidity, std::string mailbox,
    bool morePagesComing, std::optional<PageCursor> cursor, std::int64_t limit) {
    // A failed write is recorded but does not stop the read, so the caller still gets the page as
    // stored. With no messages the step is a plain read.
    if (!messages.empty()) {
        store->expectMoreWrites(morePagesComing);
        // mailbox is copied for the write and moved only into the later read, which still needs
        // it.
        auto writing = store->storeMessages(std::move(messages), mailbox, uidValidity);
        auto written = co_await std::move(writing);
        if (!written) self->record(account, written.error().description());
    }
    auto reading = store->page(std::move(mailbox), cursor, limit);
    co_return co_await std::move(reading);
}

asio::awaitable<std::optional<MessagePage>> MessageLibrary::storeMessagesThenPage(
    std::vector<MessageSummary> messages, std::uint32_t uidValidity, Uuid account, std::string mailbox,
    bool morePagesComing, std::optional<PageCursor> cursor, std::int64_t limit) {
    // Write and read share one step, so no other queued operation comes between them. The lambda
    // is mutable and gives its captures away, so it is good for a single run.
    auto operation =
        enqueue<MessagePage>(account, [self = shared_from_this(), account, messages = std::move(messages),
                                       uidValidity, mailbox = std::move(mailbox), morePagesComing, cursor,
                                       limit](std::shared_ptr<MessageStore> store) mutable {
            return writeThenPage(self, account, std::move(store), std::move(messages), uidValidity,
                                 std::move(mailbox), morePagesComing, cursor, limit);
        });
    auto finished = operation->done->wait();
    co_await std::move(finished);
    co_return std::move(operation->value);
}

void MessageLibrary::applySyncWrite(MailboxSyncWrite write, const Uuid& account) {
    // The returned operation is dropped: the running coroutine owns it, nobody waits, and a
    // failure shows up only in lastError. A write without messages is still queued, as it also
    // carries the UIDVALIDITY and the server's count.
    enqueue<bool>(account, [write = std::move(write)](std::shared_ptr<MessageStore> store) mutable {
        return succeeded(store->applySyncWrite(std::move(write)));
    });
}

void MessageLibrary::storeMessages(std::vector<MessageSummary> messages, std::uint32_t uidValidity,
                                   const Uuid& account, std::string mailbox, bool morePagesComing) {
    // Returns before queueing, so an empty list neither opens the store nor closes an open body
    // batch to newcomers.
    if (messages.empty()) return;
    enqueue<bool>(account, [messages = std::move(messages), mailbox = std::move(mailbox), uidValidity,
                            morePagesComing](std::shared_ptr<MessageStore> store) mutable {
        store->expectMoreWrites(morePagesComing);
        return succeeded(store->storeMessages(std::move(messages), std::move(mailbox), uidValidity));
    });
}

void MessageLibrary::deleteMessages(std::vector<std::uint32_t> uids, const Uuid& account,
                                    std::string mailbox) {
    if (uids.empty()) return;
    enqueue<bool>(account, [uids = std::move(uids),
                            mailbox = std::move(mailbox)](std::shared_ptr<MessageStore> store) mutable {
        return succeeded(store->deleteMessages(std::move(uids), std::move(mailbox)));
    });
}

void MessageLibrary::saveMailboxes(std::vector<Mailbox> mailboxes, const Uuid& account) {
    // An empty list is queued as well, unlike in storeMessages; what it does is left to the store.
    enqueue<bool>(account, [mailboxes = std::move(mailboxes)](std::shared_ptr<MessageStore> store) mutable {
        return succeeded(store->upsertMailboxes(std::move(mailboxes)));
    });
}

void MessageLibrary::indexBodyIfNeeded(std::shared_ptr<const ParsedMessage> message, const Uuid& account,
                                       std::string mailbox, std::uint32_t uid) {
    std::pair<std::string, std::uint32_t> key{std::move(mailbox), uid};
    // A body already in the account's last batch joins it, whether that batch waits or runs:
    // nothing queued since can change what it writes, so a second parse would be wasted.
    const auto joined = [&](const std::shared_ptr<BodyBatch>& batch) {
        return batch && !batch->finished && batch->keys.contains(key);
    };
    // Reads openBatches_, so it is to be called only with lock_ held.
    const auto openBatch = [&]() -> std::shared_ptr<BodyBatch> {
        const auto open = openBatches_.find(account);
        return open == openBatches_.end() ? nullptr : open->second;
    };
    // key.first is copied because key itself is moved into a batch further down.
    BodyBatch::Entry entry{std::move(message), key.first, uid};
    {
        std::lock_guard guard(lock_);
        const auto open = openBatch();
        // With INBOX/7 in a waiting batch, a second request for INBOX/7 ends here and one for
        // INBOX/8 is added below. Once the batch has started, 7 still ends here, but 8 gets a
        // batch of its own behind it.
        if (joined(open)) return;
        if (open && !open->started) {
            open->keys.insert(std::move(key));
            open->entries.push_back(std::move(entry));
            return;
        }
    }
    auto batch = std::make_shared<BodyBatch>();
    batch->keys.insert(std::move(key));
    batch->entries.push_back(std::move(entry));
    // The batch is passed twice: the step writes it, and enqueue records it as the account's open
    // batch so that later requests can find it.
    enqueue<bool>(
        account,
        [self = shared_from_this(), batch](std::shared_ptr<MessageStore> store) {
            return indexBatch(self, std::move(store), batch);
        },
        batch);
}

MessageStore::Result<bool> MessageLibrary::indexBatch(std::shared_ptr<MessageLibrary> self,
                                                     std::shared_ptr<MessageStore> store,
                                                     std::shared_ptr<BodyBatch> batch) {
    // A request for one of these bodies that comes after the batch has ended is a new one.
    struct FinishedOnExit {
        // Runs on a normal end and on an exception alike. The references stay valid because self
        // and batch are parameters of the coroutine, which are destroyed after its local
        // variables.
        ~FinishedOnExit() {
            std::lock_guard guard(library.lock_);
            batch.finished = true;
        }
        MessageLibrary& library;
        BodyBatch& batch;
    } finishing{*self, *batch};
    {
        // From here on indexBodyIfNeeded adds nothing to the batch, which is why the entries can
        // be read below without the lock.
        std::lock_guard guard(self->lock_);
        batch->started = true;
    }
    // Bodies the store has already are skipped by the store, which checks the whole batch in one
    // statement inside the transaction that writes it.
    std::vector<MessageStore::BodyToIndex> bodies;
    bodies.reserve(batch->entries.size());
    // The text is extracted here, in the queued step, and not in the call that asked for indexing.
    for (const BodyBatch::Entry& entry : batch->entries)
        bodies.push_back(MessageStore::BodyToIndex{IndexedBody(*entry.message), entry.mailbox, entry.uid});
    auto indexing = store->indexBodiesIfNeeded(std::move(bodies));
    auto written = co_await std::move(indexing);
    if (!written) co_return std::unexpected(std::move(written.error()));
    // False means success with nothing new written; a failure takes the branch above.
    co_return *written > 0;
}

asio::awaitable<void> MessageLibrary::waitForPendingWork(Uuid account) {
    // A step that does nothing: when it ends, everything queued before it has ended. Work queued
    // later is not waited for.
    auto operation = enqueue<bool>(account, nothingToDo);
    auto finished = operation->done->wait();
    co_await std::move(finished);
}

// --- Searches across accounts -------------------------------------------------------------------

template <class Child>
asio::awaitable<std::vector<MessageSummary>> MessageLibrary::gather(std::size_t count, Child child) {
    if (count == 0) co_return std::vector<MessageSummary>{};
    if (count == 1) {
        // One store: awaited right here. Spawning it on the pool and waking the caller again would
        // add two thread hand-offs to every search, which a busy machine makes cost milliseconds.
        try {
            auto only = child(0);
            co_return co_await std::move(only);
        } catch (...) {
            // As with several stores, a child that throws counts as an empty list.
            co_return std::vector<MessageSummary>{};
        }
    }
    std::vector<asio::awaitable<std::vector<MessageSummary>>> children;
    children.reserve(count);
    // child may refer to the caller's locals, since the caller is suspended on this coroutine
    // while these calls are made.
    for (std::size_t index = 0; index < count; ++index) children.push_back(child(index));
    auto joining = awaitAll(executor_, std::move(children));
    // A child that could not finish contributes nothing; the others still count.
    co_return joinedLists(co_await std::move(joining));
}

bool MessageLibrary::newestFirst(const MessageSummary& a, const MessageSummary& b) {
    // Messages of different accounts can share date and UID; the id then decides, so their order
    // does not hang on the order of the accounts.
    if (a.date != b.date || a.uid != b.uid) return MessageSummary::newestFirst(a, b);
    // Byte order of UTF-8 is the order of the scalars; NFC makes equivalent ids equal.
    return text::nfc(a.id()) < text::nfc(b.id());
}

asio::awaitable<std::vector<MessageSummary>> MessageLibrary::searchAccount(std::shared_ptr<MessageLibrary> self,
                                                                           Uuid account,
                                                                           std::shared_ptr<Signal> tail,
                                                                           SearchQuery query, std::int64_t limit) {
    // tail is the end of the queue as it stood when the search looked; null means nothing had been
    // queued for the account. Work queued later is not waited for and does not wait for the
    // search.
    if (tail) {
        auto turn = tail->wait();
        co_await std::move(turn);
    }
    {
        // A removal may have finished during the wait, so the check made in search() is repeated.
        std::lock_guard guard(self->lock_);
        if (self->removed_.contains(account)) co_return std::vector<MessageSummary>{};
    }
    auto obtaining = self->store(account);
    std::shared_ptr<MessageStore> store = co_await std::move(obtaining);
    auto searching = store->search(std::move(query), limit);
    auto result = co_await std::move(searching);
    if (!result) {
        self->record(account, result.error().description());
        co_return std::vector<MessageSummary>{};
    }
    co_return taggedWith(std::move(*result), account);
}

asio::awaitable<std::vector<MessageSummary>> MessageLibrary::search(SearchQuery query,
                                                                    std::vector<MailAccount> accounts,
                                                                    std::int64_t limit) {
    // A query without terms finds nothing rather than everything.
    if (query.terms.empty()) co_return std::vector<MessageSummary>{};

    std::vector<Uuid> chosen;
    for (const MailAccount& account : accounts) {
        if (!query.includesAccount(account.email, account.name)) continue;
        std::lock_guard guard(lock_);
        if (!removed_.contains(account.id)) chosen.push_back(account.id);
    }
    if (chosen.empty()) co_return std::vector<MessageSummary>{};

    // The search waits for what is queued now but does not queue itself.
    std::vector<std::shared_ptr<Signal>> tails;
    {
        std::lock_guard guard(lock_);
        // tails[i] belongs to chosen[i]. A null entry is added for an account without a queue,
        // because the lambda below uses one index for both vectors.
        for (const Uuid& account : chosen) {
            const auto found = tails_.find(account);
            tails.push_back(found == tails_.end() ? nullptr : found->second);
        }
    }
    auto self = shared_from_this();
    // The lambda refers to locals of this coroutine, which stay alive while it awaits the
    // gathering. searchAccount takes the query by value, so each child works on its own copy.
    auto gathering = gather(chosen.size(), [&](std::size_t index) {
        return searchAccount(self, chosen[index], tails[index], query, limit);
    });
    std::vector<MessageSummary> merged = co_await std::move(gathering);
    // One store's answer comes newest first already; checking costs no moves.
    if (!std::is_sorted(merged.begin(), merged.end(), newestFirst))
        std::stable_sort(merged.begin(), merged.end(), newestFirst);
    // Each account was asked for limit rows, so the merged list is cut again: with limit 50, three
    // lists of 50 become the newest 50. A negative limit counts as 0; cast directly, it would
    // become a huge size and cut nothing.
    const auto keep = static_cast<std::size_t>(std::max<std::int64_t>(limit, 0));
    if (merged.size() > keep) merged.resize(keep);
    co_return merged;
}

asio::awaitable<std::vector<MessageSummary>> MessageLibrary::pageOfAccount(std::shared_ptr<MessageLibrary> self,
                                                                           Uuid account, LibraryPage page,
                                                                           Date cutoff) {
    // Unlike a search, this takes a place in the account's queue, and so it also closes an open
    // body batch to newcomers.
    auto waiting = self->waitForPendingWork(account);
    co_await std::move(waiting);
    auto obtaining = self->store(account);
    std::shared_ptr<MessageStore> opened = co_await std::move(obtaining);
    // The two listings are called on the SQLite store type, so a store of another kind, which a
    // factory may supply, adds nothing to the page.
    const auto store = std::dynamic_pointer_cast<SQLiteMessageStore>(opened);
    if (!store) co_return std::vector<MessageSummary>{};
    // cutoff applies to the subscriptions alone; the attachments are bounded just by their row
    // limit.
    auto reading = page == LibraryPage::attachments ? store->attachments(page.limit())
                                                    : store->subscriptions(cutoff, page.limit());
    auto result = co_await std::move(reading);
    if (!result) co_return std::vector<MessageSummary>{};
    co_return taggedWith(std::move(*result), account);
}

asio::awaitable<std::vector<MessageSummary>> MessageLibrary::libraryPage(LibraryPage page,
                                                                         std::vector<Uuid> accounts,
                                                                         std::optional<Date> since, Date now) {
    if (accounts.empty()) co_return std::vector<MessageSummary>{};
    // A given start date replaces the default reach entirely, even when it lies further back than
    // 365 days.
    const Date cutoff = since ? *since : now - kSubscriptionReach;
    auto self = shared_from_this();
    auto gathering = gather(accounts.size(), [&](std::size_t index) {
        return pageOfAccount(self, accounts[index], page, cutoff);
    });
    std::vector<MessageSummary> merged = co_await std::move(gathering);
    // No cut follows, because limit() counts per account: two accounts that return 2000 attachment
    // messages each give a page of 4000.
    std::stable_sort(merged.begin(), merged.end(), newestFirst);
    co_return merged;
}

}  // namespace corvane
