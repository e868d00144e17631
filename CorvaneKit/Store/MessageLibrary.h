#pragma once
// The single entry to the per-account message stores. For each account it keeps at most one
// open store (messages.sqlite in the account's folder under root()), opened lazily on first use;
// runs the account's store work strictly one operation after another in call order while
// accounts proceed in parallel; closes stores that sat idle; and forgets an account for good on
// removal.
//
// No operation reports a failure to its caller. A store that cannot be opened is replaced (a
// damaged or too new file is set aside and a fresh one made; any other failure gives the account
// an in-memory store until that store is closed); a failed operation gives no result. The text of
// the account's latest failure is kept and can be asked for with lastError().
//
// Queue order: every entry point takes the lock and chains its step behind the account's last
// one before it waits for anything. Writes return at once after queueing, so a write issued
// before a read of the same account is applied before that read runs. Asynchronous entry points
// queue when they are first awaited.
//
// Always held by a shared_ptr: queued work keeps the library alive until it has run.
#include <asio/any_io_executor.hpp>
#include <asio/awaitable.hpp>

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Accounts/MailAccount.h"
#include "Store/LibraryPage.h"
#include "Store/MessageStore.h"
#include "Support/Date.h"
#include "Support/Uuid.h"

namespace corvane {

struct ParsedMessage;

class MessageLibrary : public std::enable_shared_from_this<MessageLibrary> {
    struct Token {};

public:
    // Makes the store of an account from its database location, instead of the SQLite store.
    using StoreFactory = std::function<std::expected<std::shared_ptr<MessageStore>, StoreError>(
        const Uuid& account, const std::filesystem::path& database)>;
    using TimeSource = std::function<Date()>;

    static constexpr std::string_view storeFileName = "messages.sqlite";

    // Touches no file. Stores and queued work run on `executor` (the pool's). Without a clock the
    // system time is used.
    static std::shared_ptr<MessageLibrary> create(std::filesystem::path root, asio::any_io_executor executor,
                                                  StoreFactory factory = {}, TimeSource clock = {});
    MessageLibrary(Token, std::filesystem::path root, asio::any_io_executor executor, StoreFactory factory,
                   TimeSource clock);
    ~MessageLibrary();
    MessageLibrary(const MessageLibrary&) = delete;
    MessageLibrary& operator=(const MessageLibrary&) = delete;

    const std::filesystem::path& root() const { return root_; }
    // root / <ACCOUNT UUID> / messages.sqlite.
    std::filesystem::path databaseURL(const Uuid& account) const;

    // The account's store, opened if needed; callers that arrive while it opens share that one
    // open. A removed account gets a new, empty in-memory store on every call.
    asio::awaitable<std::shared_ptr<MessageStore>> store(Uuid account);

    // Store opens started since construction.
    std::int64_t openCount() const;
    std::optional<std::string> lastError(const Uuid& account) const;
    // Accounts whose store is open or opening.
    std::set<Uuid> openAccountIDs() const;

    // Closes, in each account's turn, the stores not in `keepOpen` that were not used for
    // `idleFor` seconds before `now` (default: the clock); returns the accounts closed. A store
    // used after the candidates were taken stays open.
    asio::awaitable<std::vector<Uuid>> closeIdleStores(std::set<Uuid> keepOpen, std::optional<Date> now,
                                                       double idleFor);
    // Closes every open store after its queued work; the next use opens it again.
    asio::awaitable<void> closeAllStores();
    // Closes the account's store after its queued work, forgets the account for good and
    // deletes its database file with the "-wal" and "-shm" companions. The folder and any other
    // files in it stay.
    asio::awaitable<void> removeStore(Uuid account);

    // --- Operations ------------------------------------------------------------------------------
    // Reads wait for the account's earlier work and give nothing when the store failed or the
    // account was removed. Writes return at once.

    asio::awaitable<std::optional<MessagePage>> page(Uuid account, std::string mailbox,
                                                     std::optional<PageCursor> cursor, std::int64_t limit);
    // The summaries with the highest UIDs and the recorded UIDVALIDITY; nothing when none is
    // recorded.
    asio::awaitable<std::optional<CachedMailbox>> mailboxSnapshot(Uuid account, std::string mailbox,
                                                                  std::int64_t limit);
    asio::awaitable<std::optional<StoredMailboxState>> mailboxState(Uuid account, std::string mailbox);
    struct PageWithFloor {
        MessagePage page;
        StoredMailboxFloor floor;
    };
    // page() and where paging back to the server goes on (MessageStore::mailboxFloor), read in
    // one step, so both see the same store; nothing when either failed.
    asio::awaitable<std::optional<PageWithFloor>> pageWithFloor(Uuid account, std::string mailbox,
                                                                std::optional<PageCursor> cursor,
                                                                std::int64_t limit);
    // storeMessages(), then page() read in the same step, right after the write: nothing else
    // queued comes between them. A failed write is recorded and the page still read; nothing when
    // the read failed.
    asio::awaitable<std::optional<MessagePage>> storeMessagesThenPage(
        std::vector<MessageSummary> messages, std::uint32_t uidValidity, Uuid account, std::string mailbox,
        bool morePagesComing, std::optional<PageCursor> cursor, std::int64_t limit);
    void applySyncWrite(MailboxSyncWrite write, const Uuid& account);
    // An empty list queues nothing (and opens no store). `morePagesComing`: the write is a page of
    // a run that goes on (MessageStore::expectMoreWrites); any other write ends such a run.
    void storeMessages(std::vector<MessageSummary> messages, std::uint32_t uidValidity, const Uuid& account,
                       std::string mailbox, bool morePagesComing = false);
    // An empty list queues nothing.
    void deleteMessages(std::vector<std::uint32_t> uids, const Uuid& account, std::string mailbox);
    // Also queued for an empty list.
    void saveMailboxes(std::vector<Mailbox> mailboxes, const Uuid& account);
    // Indexes the message's body unless the store has it indexed already. The queued step shares
    // the message: its parts may be megabytes, and it is asked for on every open.
    void indexBodyIfNeeded(std::shared_ptr<const ParsedMessage> message, const Uuid& account, std::string mailbox,
                           std::uint32_t uid);
    // Returns once every step queued for the account before the call has finished.
    asio::awaitable<void> waitForPendingWork(Uuid account);

    // --- Searches across accounts ----------------------------------------------------------------

    // Runs the query in the stores of the given accounts that its account terms admit (profile
    // terms and the words "all", "any", "everywhere" narrow nothing) and that were not removed,
    // all at once, each after the work queued for its account before the call. Returns the
    // newest `limit` of the merged summaries, each tagged with its account. A query without
    // terms gives nothing and opens no store; a failing store gives nothing and records its
    // failure as the account's last error.
    asio::awaitable<std::vector<MessageSummary>> search(SearchQuery query, std::vector<MailAccount> accounts,
                                                        std::int64_t limit);
    // The library page over the given accounts, asked at once, each after its queued work:
    // subscriptions since `since` (default: 365 days before `now`), or the newest mail with
    // attachments; up to LibraryPage::limit() per account, merged newest first and tagged with
    // the account. A store that fails contributes nothing (and records nothing).
    asio::awaitable<std::vector<MessageSummary>> libraryPage(LibraryPage page, std::vector<Uuid> accounts,
                                                             std::optional<Date> since, Date now);
    // The order of merged summaries: later date first, then the higher UID, then the smaller id
    // (canonically equivalent ids equal). Use with a stable sort.
    static bool newestFirst(const MessageSummary& a, const MessageSummary& b);

private:
    struct Signal;
    struct StoreTask;
    struct BodyBatch;
    template <class T>
    struct Operation;
    template <class T>
    using Step = std::function<MessageStore::Result<T>(std::shared_ptr<MessageStore>)>;

    // Chains the step behind the account's last one. `openBatch`, when given, is the body batch
    // this step writes: later body requests join it until the step starts, as nothing is queued
    // between them, and a request for a body it holds joins it until the step ends; any other
    // step closes it.
    template <class T>
    std::shared_ptr<Operation<T>> enqueue(const Uuid& account, Step<T> step,
                                          std::shared_ptr<BodyBatch> openBatch = nullptr);
    // The step of a body batch: the bodies go to the store in one request, which checks which are
    // indexed already and writes the others in one transaction.
    static MessageStore::Result<bool> indexBatch(std::shared_ptr<MessageLibrary> self,
                                                 std::shared_ptr<MessageStore> store,
                                                 std::shared_ptr<BodyBatch> batch);
    template <class T>
    static asio::awaitable<void> runQueued(std::shared_ptr<MessageLibrary> self,
                                           std::shared_ptr<Signal> previous, Uuid account, Step<T> step,
                                           std::shared_ptr<Operation<T>> operation);
    // The step of storeMessagesThenPage().
    static MessageStore::Result<MessagePage> writeThenPage(
        std::shared_ptr<MessageLibrary> self, Uuid account, std::shared_ptr<MessageStore> store,
        std::vector<MessageSummary> messages, std::uint32_t uidValidity, std::string mailbox,
        bool morePagesComing, std::optional<PageCursor> cursor, std::int64_t limit);
    static asio::awaitable<void> runIdleClose(std::shared_ptr<MessageLibrary> self,
                                              std::shared_ptr<Signal> previous, Uuid account, Date now,
                                              double idleFor, std::shared_ptr<Operation<bool>> operation);
    static asio::awaitable<void> openStore(std::shared_ptr<MessageLibrary> self, Uuid account,
                                           std::shared_ptr<StoreTask> task);
    // Moves the database and its companions aside as "<name>.unusable-<seconds>[-wal|-shm]".
    static void setAsideUnusableDatabase(const std::filesystem::path& database);
    void record(const Uuid& account, std::string text);
    // Queues a step that closes the account's store and waits for it.
    asio::awaitable<void> closeInTurn(const Uuid& account);
    // One account's part of search() and of libraryPage().
    static asio::awaitable<std::vector<MessageSummary>> searchAccount(std::shared_ptr<MessageLibrary> self,
                                                                      Uuid account, std::shared_ptr<Signal> tail,
                                                                      SearchQuery query, std::int64_t limit);
    static asio::awaitable<std::vector<MessageSummary>> pageOfAccount(std::shared_ptr<MessageLibrary> self,
                                                                      Uuid account, LibraryPage page, Date cutoff);
    // Runs one child per account at once and appends their answers in the accounts' order.
    template <class Child>
    asio::awaitable<std::vector<MessageSummary>> gather(std::size_t count, Child child);

    const std::filesystem::path root_;
    const asio::any_io_executor executor_;
    const StoreFactory factory_;
    const TimeSource clock_;

    mutable std::mutex lock_;
    std::map<Uuid, std::shared_ptr<StoreTask>> stores_;
    std::map<Uuid, std::shared_ptr<Signal>> tails_;  // entries are replaced, never removed
    std::map<Uuid, std::shared_ptr<BodyBatch>> openBatches_;  // the last queued step's, until another is queued
    std::map<Uuid, std::string> errors_;
    std::set<Uuid> removed_;
    std::map<Uuid, Date> lastUsed_;
    std::int64_t openCount_ = 0;
};

}  // namespace corvane
