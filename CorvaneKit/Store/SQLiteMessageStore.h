#pragma once
// The message store of one account: its SQLite database ("messages.sqlite" in the account's
// cache folder, or memory only), with a writing connection used on one strand (the writer queue,
// every request but searches) and, for a file, a query-only reader on a second strand (the
// search queue), so that searches never wait behind sync writes. WAL mode lets the reader see a
// consistent snapshot while the writer writes.
//
// Every request hops onto its strand and resumes the caller with its outcome. Writing requests are
// one BEGIN IMMEDIATE transaction each, rolled back whole on failure, except body writes: body
// writes queued one right behind another share one transaction (see indexBodies()), since a
// commit per body costs more than the body itself. The store is always held by a shared_ptr: each
// queued job keeps it alive until it has run.
//
// A file-backed store checkpoints its log on a third connection and queue of its own, once the
// log holds checkpointLogPages pages, so that writes never wait for a checkpoint and its sync.
// Once a checkpoint has copied the whole log, the writer starts the log over while it is idle:
// the first write into a wholly copied log syncs the log's new header.
//
// A write adds its full-text rows to the index as one new segment and, as a rule, merges
// nothing: merging the index's segments, which keeps searches fast, is background work. Writes
// merge nothing themselves (FTS5's automerge is off): with it on, a write goes on with any merge
// left unfinished, hundreds of pages more than its own rows. Once requests have changed at least
// mergeAfterChanges rows since the index was last merged (and once after opening), the writer
// merges in steps of mergeStepPages, each its own transaction, so a crash between or inside
// steps leaves the index as the last commit had it. A step runs between the writer's turns of
// requests, never inside one, once the writer has had no request and the reader no search for
// idleMergeDelay (a commit empties the reader's page cache): windows that follow each other
// closely are not slowed by merging, and a request made during a step waits for that step only.
// The steps and the log's restart are the writer's own writes, since a write on another
// connection empties the writer's page cache and the next window would read anew every index
// page its rows land on. Windows written back to back leave
// the steps no gap; only a level that piles up crisisMergeSetting segments is then merged by the
// write that adds the last one, so the index stays bounded. While a caller pages a mailbox back
// (expectMoreWrites(true) before each page), merging waits for the run to end, or for
// writeRunBound after the last such hint: merging between the pages would rewrite each page's
// rows again with every page that follows.
//
// Writer-queue requests wait in the store's own list, in the order they were made; each caller's
// job on the strand runs the waiting requests up to and including its own. Only that list is
// guarded by a lock; the connections are touched on their strands only.
//
// The static members taking an SQLiteDatabase are the synchronous bodies of the requests; they
// must run on the connection's strand (resetMailbox and upsertMessages inside a caller's
// transaction).
#include <array>
#include <atomic>
#include <asio/any_io_executor.hpp>
#include <asio/steady_timer.hpp>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "Accounts/CachedMailbox.h"
#include "Accounts/ListHeaders.h"
#include "Accounts/Mailbox.h"
#include "Accounts/MessageSummary.h"
#include "Accounts/SpecialUse.h"
#include "MIME/MailAddress.h"
#include "Store/LegacyImportError.h"
#include "Store/LegacyImportReport.h"
#include "Store/MessageStore.h"
#include "Store/SearchQuery.h"
#include "Store/SearchTerm.h"
#include "Store/SQLiteDatabase.h"
#include "Store/StoreSchema.h"
#include "Support/Date.h"
#include "Support/Strand.h"

namespace corvane {

class SQLiteMessageStore final : public MessageStore,
                                 public std::enable_shared_from_this<SQLiteMessageStore> {
    struct Token {};

public:
    static constexpr std::string_view queueLabelPrefix = "app.tandrel.corvane.store.";
    static constexpr std::string_view searchQueueSuffix = ".search";
    // Page-cache sizes, applied as negative cache_size values. The reader's holds the rows and
    // index pages of the newest mail that one typed query after another reads again; at 512 KiB
    // each search of a large store read most of its pages from the file anew. The writer's holds
    // the index pages a sync window's rows land on (Message-IDs land anywhere in their index)
    // and a window's changed pages until its commit: at 1 MiB a 200-message window into a
    // 100,000-message store read a few hundred pages anew and wrote pages to the log before its
    // commit, to write them again at the commit.
    static constexpr int writerCacheKiB = 16384;
    static constexpr int readerCacheKiB = 8192;
    // The log size, in pages, from which a checkpoint is started after a commit.
    static constexpr int checkpointLogPages = 1000;
    // About the most index pages one merge step writes: a request made during a step waits for
    // it, so steps stay short (a few milliseconds, more for a very common word).
    static constexpr int mergeStepPages = 64;
    // Rows changed since the last merge that make the writer merge when idle: a merge pass costs
    // a few transactions, more than a body write.
    static constexpr std::int64_t mergeAfterChanges = 100;
    // How long the reader must have had no search and the writer no request before a merge step
    // or the log's restart.
    static constexpr std::chrono::milliseconds idleMergeDelay{10};
    // How long a hint that more writes follow holds idle merging back when no other hint comes.
    static constexpr std::chrono::milliseconds writeRunBound{1000};
    // FTS5's automerge setting of the index: 0, writes never take up merge work (see above).
    static constexpr int automergeSetting = 0;
    // FTS5's crisis-merge setting of the index: the segments a level holds before the write that
    // adds the last one merges them. Windows written back to back, which leave the merge steps
    // no gap, reach it only after this many (FTS5's own 16 made every sixteenth such write
    // merge, about five times its own work).
    static constexpr int crisisMergeSetting = 128;
    // Mailboxes of these roles are left out of the library listings.
    static constexpr std::array<SpecialUse, 3> excludedSpecialUses{SpecialUse::sent, SpecialUse::drafts,
                                                                   SpecialUse::trash};
    // The meta key whose presence marks the legacy cache import as done.
    static constexpr std::string_view legacyImportKey = "legacy_json_import";
    // The 17 columns of a message row that readSummary() decodes, for "SELECT ... FROM messages m".
    static constexpr std::string_view summaryColumns =
        "m.uid, m.mailbox, m.subject, m.sender, m.to_addrs, m.cc_addrs, m.date, m.message_id, m.in_reply_to, "
        "m.flags, m.size, m.has_attachments, m.snippet, m.refs, m.list_info, m.attachment_names, m.gm_labels";

    // Opens the store: with a file, its folder is made owner-only (0700), the file 0600 (also
    // when it existed with a wider mode), WAL mode with synchronous NORMAL, the schema migrated
    // and the reader opened; without a file an empty in-memory database. A symbolic link at the
    // folder, the file or its "-wal" and "-shm" companions is refused (a StoreFolderError with
    // ELOOP), never followed. Never half-open: on any failure the connections are closed and the
    // first error returned (a folder or empty file made on the way stays).
    static std::expected<std::shared_ptr<SQLiteMessageStore>, StoreError> open(
        const Uuid& account, std::optional<std::filesystem::path> fileURL, const StoreSchema& schema,
        const asio::any_io_executor& executor);
    // An in-memory store with the current schema. Its construction cannot fail short of running
    // out of memory; should it fail, the process stops.
    static std::shared_ptr<SQLiteMessageStore> inMemory(const Uuid& account,
                                                        const asio::any_io_executor& executor);

    SQLiteMessageStore(Token, const Uuid& account, std::optional<std::filesystem::path> fileURL,
                       const asio::any_io_executor& executor);
    ~SQLiteMessageStore() override;
    SQLiteMessageStore(const SQLiteMessageStore&) = delete;
    SQLiteMessageStore& operator=(const SQLiteMessageStore&) = delete;

    const std::optional<std::filesystem::path>& fileURL() const { return fileURL_; }
    bool isPersistent() const { return fileURL_.has_value(); }
    // "app.tandrel.corvane.store." and the account's UUID; the search queue adds ".search".
    std::string queueLabel() const;

    // MessageStore.
    const Uuid& accountID() const override { return accountID_; }
    Result<void> upsertMailboxes(std::vector<Mailbox> mailboxes) override;
    Result<std::optional<StoredMailboxState>> mailboxState(std::string mailbox) override;
    Result<StoredMailboxFloor> mailboxFloor(std::string mailbox) override;
    Result<MessagePage> page(std::string mailbox, std::optional<PageCursor> cursor,
                             std::int64_t limit) override;
    Result<std::optional<CachedMailbox>> mailboxSnapshot(std::string mailbox, std::int64_t limit) override;
    Result<std::vector<MessageSummary>> summaries(std::string mailbox,
                                                  std::vector<std::uint32_t> uids) override;
    Result<void> applySyncWrite(MailboxSyncWrite write) override;
    Result<void> storeMessages(std::vector<MessageSummary> messages, std::string mailbox,
                               std::uint32_t uidValidity) override;
    Result<void> deleteMessages(std::vector<std::uint32_t> uids, std::string mailbox) override;
    // Any thread. True holds idle merging back for writeRunBound from now; false lets it start
    // idleMergeDelay after the writer's last request.
    void expectMoreWrites(bool more) override;
    Result<bool> indexBody(IndexedBody body, std::string mailbox, std::uint32_t uid) override;
    Result<bool> isBodyIndexed(std::string mailbox, std::uint32_t uid) override;
    Result<std::size_t> indexBodiesIfNeeded(std::vector<BodyToIndex> bodies) override;
    // Runs searchSQL() on the search queue with the default calendar (the user's time zone) and
    // the current time. A query without terms gives nothing and touches no connection.
    Result<std::vector<MessageSummary>> search(SearchQuery query, std::int64_t limit) override;
    // Closes the checkpointing connection, waits for the writer's queued work, checkpoints the log
    // (TRUNCATE) and closes the writer, then closes the reader after the searches queued before.
    // Calling it again does nothing.
    asio::awaitable<void> close() override;

    // The one-time copy of the older JSON mailbox cache ("mailbox-*.json" in `folder`) into the
    // store, on the writer queue. Marked done by the meta key; the files are never deleted, since
    // the mail cache still uses them.
    Result<LegacyImportReport> importLegacyCache(std::filesystem::path folder);

    // Writer-queue requests made and not yet taken up by the writer.
    std::size_t waitingRequests();

    // The library listings, on the search queue (see the synchronous bodies below).
    Result<std::vector<MessageSummary>> subscriptions(Date since, std::int64_t limit);
    Result<std::vector<MessageSummary>> attachments(std::int64_t limit);

    // Runs `body(SQLiteDatabase&)` on the writer queue with the writing connection and resumes
    // the caller with its value, or with the SQLiteError (or other store error) it threw; code 21
    // "store closed" without calling it when the store is closed.
    template <class Body>
    Result<std::invoke_result_t<Body&, SQLiteDatabase&>> onQueue(Body body) {
        using T = std::invoke_result_t<Body&, SQLiteDatabase&>;
        auto outcome = std::make_shared<Outcome<T>>();
        auto request = std::make_shared<QueuedRequest>();
        request->run = [this, outcome, body = std::move(body)]() mutable {
            try {
                if (!db_) {
                    outcome->value.emplace(std::unexpected(StoreError(storeClosedError())));
                } else {
                    outcome->value.emplace(guarded<T>([&]() -> T { return body(*db_); }));
                }
            } catch (...) {
                outcome->thrown = std::current_exception();
            }
        };
        auto hop = inTurn(std::move(request), std::move(outcome));
        co_return co_await std::move(hop);
    }

    // The same for read-only work on the reader and the search queue; a store in memory (no
    // reader) runs it through onQueue() instead.
    template <class Body>
    Result<std::invoke_result_t<Body&, SQLiteDatabase&>> onSearchQueue(Body body) {
        using T = std::invoke_result_t<Body&, SQLiteDatabase&>;
        if (!fileURL_) {
            auto hop = onQueue(std::move(body));
            co_return co_await std::move(hop);
        }
        auto self = shared_from_this();
        auto job = [self, body = std::move(body)]() mutable -> std::expected<T, StoreError> {
            if (!self->reader_) return std::unexpected(StoreError(storeClosedError()));
            SearchActivity activity(*self);
            return guarded<T>([&]() -> T { return body(*self->reader_); });
        };
        auto hop = runOn(searchQueue_, std::move(job));
        auto outcome = co_await std::move(hop);
        co_return flatten(std::move(outcome));
    }

    // --- Synchronous bodies ---------------------------------------------------------------------

    // Records `uidValidity` for the mailbox. No row: one is inserted and messages stored under
    // the name are dropped; another or no recorded value: the mailbox's messages are deleted and
    // the value stored; the same value: nothing.
    static void resetMailbox(SQLiteDatabase& db, const std::string& mailbox, std::uint32_t uidValidity);
    // Inserts or updates one message row and its full-text row per summary (by mailbox and UID);
    // a summary flagged "\Deleted" (any case) deletes the stored message instead.
    static void upsertMessages(SQLiteDatabase& db, const std::vector<MessageSummary>& messages,
                               const std::string& mailbox);
    static std::optional<StoredMailboxState> mailboxState(SQLiteDatabase& db, const std::string& mailbox);
    static StoredMailboxFloor mailboxFloor(SQLiteDatabase& db, const std::string& mailbox);
    static void applySyncWrite(SQLiteDatabase& db, const MailboxSyncWrite& write);
    static void storeMessages(SQLiteDatabase& db, const std::vector<MessageSummary>& messages,
                              const std::string& mailbox, std::uint32_t uidValidity);
    static void deleteMessages(SQLiteDatabase& db, const std::vector<std::uint32_t>& uids,
                               const std::string& mailbox);
    static bool indexBody(SQLiteDatabase& db, const IndexedBody& body, const std::string& mailbox,
                          std::uint32_t uid);
    // One body write waiting on the writer queue, and its outcome once written.
    struct BodyWrite {
        IndexedBody body;
        std::string mailbox;
        std::uint32_t uid = 0;
        std::optional<std::expected<bool, StoreError>> outcome;
        std::exception_ptr thrown;  // anything beyond the store's errors
    };
    // The most body writes one transaction takes.
    static constexpr std::size_t maxBodiesPerTransaction = 1000;
    // Writes the bodies in one transaction, each as indexBody() does, and sets every outcome. When
    // the group fails as a whole it is rolled back and each body written again in a transaction
    // of its own, so one failing body costs the others nothing.
    static void indexBodies(SQLiteDatabase& db, const std::vector<BodyWrite*>& writes);
    static bool isBodyIndexed(SQLiteDatabase& db, const std::string& mailbox, std::uint32_t uid);
    static std::size_t indexBodiesIfNeeded(SQLiteDatabase& db, const std::vector<BodyToIndex>& bodies);
    // One step of merging the full-text index's segments, in a transaction of its own: true when
    // it merged something (more may be left), false when the index needs no merging.
    static bool mergeIndexStep(SQLiteDatabase& db);
    // Merges until the index needs no more: the idle work of the writer, done at once.
    static void mergeIndex(SQLiteDatabase& db);
    static void upsertMailboxes(SQLiteDatabase& db, const std::vector<Mailbox>& mailboxes);
    // `limit` is at least 1 here.
    static MessagePage page(SQLiteDatabase& db, const std::string& mailbox,
                            const std::optional<PageCursor>& cursor, std::int64_t limit);
    static std::optional<CachedMailbox> mailboxSnapshot(SQLiteDatabase& db, const std::string& mailbox,
                                                        std::int64_t limit, Date now);
    static std::vector<MessageSummary> summaries(SQLiteDatabase& db, const std::string& mailbox,
                                                 const std::vector<std::uint32_t>& uids);
    // The summary held by a statement positioned on a row of summaryColumns; accountID absent.
    static MessageSummary readSummary(SQLiteDatabase::Statement statement);

    // --- Stored text forms ----------------------------------------------------------------------

    // Entries "name U+001F address" joined by U+001E, separators removed from the fields.
    static std::string encodeAddresses(const AddressList& addresses);
    static std::vector<MailAddress> decodeAddresses(std::string_view text);
    // The five list headers joined by U+001F, each "=" + value when present, "" when absent.
    static std::string encodeListInfo(const ListHeaders& headers);
    // Absent unless the text has exactly five fields.
    static std::optional<ListHeaders> decodeListInfo(std::string_view text);
    // "name address" (or the address alone) per address, joined by spaces: full-text input.
    static std::string addressSearchText(const AddressList& addresses);

    // --- Library listings -----------------------------------------------------------------------

    // "m.mailbox NOT IN (SELECT path FROM mailboxes WHERE special_use IN ('sent', 'drafts',
    // 'trash'))".
    static std::string excludedMailboxClause();
    // The summaries without later duplicates by Message-ID (trimmed of spaces and tabs,
    // lower-cased); summaries without a usable Message-ID are all kept; order kept.
    static std::vector<MessageSummary> uniqueByMessageID(std::vector<MessageSummary> summaries);
    // Mail that carried a List-Unsubscribe header, dated on or after `since`, outside the
    // excluded mailboxes, newest first: at most `limit` rows (at least 1) read, then duplicates
    // by Message-ID dropped.
    static std::vector<MessageSummary> subscriptions(SQLiteDatabase& db, Date since, std::int64_t limit);
    // Mail with a non-empty attachment-name list, outside the excluded mailboxes, newest first:
    // at most `limit` rows (at least 1) read, then duplicates by Message-ID dropped.
    static std::vector<MessageSummary> attachments(SQLiteDatabase& db, std::int64_t limit);

    // --- Search ---------------------------------------------------------------------------------

    // The full-text side of a search: the positive terms' pieces joined by " AND " (absent
    // without any), one expression per negated term, and whether a positive text, from, to or
    // subject term had nothing searchable in it (the search then matches nothing). Every value
    // is an FTS5 string in double quotes with its quotes doubled, so typed operators stay words.
    struct MatchExpressions {
        std::optional<std::string> positive;
        std::vector<std::string> negative;
        bool unsearchable = false;

        friend bool operator==(const MatchExpressions&, const MatchExpressions&) = default;
    };
    static MatchExpressions matchExpressions(const std::vector<SearchTerm>& terms);
    // Some scalar is a letter, a mark or a number.
    static bool containsAlphanumeric(std::string_view text);

    // One SELECT of summaryColumns and the values of its placeholders, in order (the limit last).
    struct SearchStatement {
        std::string sql;
        std::vector<SQLValue> bindings;

        friend bool operator==(const SearchStatement&, const SearchStatement&) = default;
    };
    // The statement for the terms; nullopt when they can match nothing here (no terms, a blank
    // positive text term, or in terms that admit no known mailbox), and the main statement must
    // not run. Reads the mailbox list and the stored labels when the terms need them; dates are
    // resolved in `calendar`'s time zone at `now`.
    static std::optional<SearchStatement> searchStatement(SQLiteDatabase& db, const std::vector<SearchTerm>& terms,
                                                          std::int64_t limit, const icu::Calendar& calendar,
                                                          Date now);
    // The matching summaries, newest first (equal dates by descending UID), at most `limit`
    // (at least 1).
    static std::vector<MessageSummary> searchSQL(SQLiteDatabase& db, const std::vector<SearchTerm>& terms,
                                                 std::int64_t limit, const icu::Calendar& calendar, Date now);

    // --- Legacy cache import --------------------------------------------------------------------

    struct LegacyEntry {
        std::string mailbox;
        CachedMailbox cached;
    };
    // The body of importLegacyCache() on the writer connection.
    static LegacyImportReport runLegacyImport(SQLiteDatabase& db, const std::filesystem::path& folder);
    // Inside the import's transaction: imports and verifies each entry, adding to the report.
    static void importLegacyMailboxes(const std::vector<LegacyEntry>& entries, SQLiteDatabase& db,
                                      LegacyImportReport& report);
    // "mailbox-*.json" directly in the folder, by ascending name; empty when it can't be listed.
    static std::vector<std::filesystem::path> legacyCacheFiles(const std::filesystem::path& folder);
    // The mailbox path a legacy file stands for: its name's escapes decoded (used as written when
    // an escape is invalid), or the messages' own path when they agree on one that escapes to it.
    static std::string legacyMailboxPath(std::string_view fileName, const CachedMailbox& cached);
    static std::vector<std::uint32_t> storedUIDs(SQLiteDatabase& db, const std::string& mailbox);

private:
    static SQLiteError storeClosedError() { return SQLiteError{SQLiteError::misuse, "store closed"}; }

    // A request waiting for the writer queue: `run` for any request, `body` instead for a body
    // write (the writer groups those). `finished` is touched on the writer queue only.
    struct QueuedRequest {
        std::move_only_function<void()> run;
        std::shared_ptr<BodyWrite> body;
        bool finished = false;
    };
    // Where a queued request leaves its value, or what it threw beyond the store's errors.
    template <class T>
    struct Outcome {
        std::optional<std::expected<T, StoreError>> value;
        std::exception_ptr thrown;
    };

    // Appends the request to the waiting list, then hops onto the writer queue, runs the waiting
    // requests up to and including this one, and resumes the caller with its outcome. A request
    // whose caller was cancelled before the hop is taken off the list unless it already ran.
    template <class T>
    Result<T> inTurn(std::shared_ptr<QueuedRequest> request, std::shared_ptr<Outcome<T>> outcome) {
        enqueue(request);
        auto self = shared_from_this();
        auto job = [self, request, outcome]() -> std::expected<T, StoreError> {
            self->runQueuedThrough(*request);
            if (outcome->thrown) std::rethrow_exception(outcome->thrown);
            if (!outcome->value) return std::unexpected(StoreError(storeClosedError()));
            return std::move(*outcome->value);
        };
        auto hop = runOn(queue_, std::move(job));
        auto result = co_await std::move(hop);
        if (!result) withdraw(request);
        co_return flatten(std::move(result));
    }
    void enqueue(std::shared_ptr<QueuedRequest> request);
    void withdraw(const std::shared_ptr<QueuedRequest>& request);
    // On the writer queue: runs the waiting requests in order until `request` has run; a body
    // write takes the body writes right behind it into its transaction.
    void runQueuedThrough(const QueuedRequest& request);
    void writeBodies(const std::vector<std::shared_ptr<QueuedRequest>>& requests);
    // On the writer queue, after requests: when merging is due (see the top of this file) and no
    // request is waiting, waits for idle time.
    void mergeWhenIdle();
    // Waits idleMergeDelay on the writer queue, then takes the first step of `round`.
    void mergeAfterDelay(std::uint64_t round);
    // One idle merge step, unless a request has come since merging was put off to `round`; waits
    // again while searches run or ran meanwhile, and posts the next step while there is more. It
    // never waits for another connection's lock.
    void idleMergeStep(std::uint64_t round);
    // Marks a search running on the search queue for the writer's idle merging.
    struct SearchActivity {
        explicit SearchActivity(SQLiteMessageStore& store) : store(store) {
            ++store.searchesStarted_;
            ++store.searchesRunning_;
        }
        ~SearchActivity() { --store.searchesRunning_; }
        SearchActivity(const SearchActivity&) = delete;
        SearchActivity& operator=(const SearchActivity&) = delete;
        SQLiteMessageStore& store;
    };
    // After a commit of the writer: starts a checkpoint on the checkpoint queue once the log holds
    // `pages` >= checkpointLogPages and none is waiting to start.
    void logCommitted(int pages);
    // On the checkpoint queue: a checkpoint and, when it has copied the whole log and the writer
    // has been idle for idleMergeDelay, restartLogWhileIdle() on the writer queue (tried again on
    // restartTimer_ while the writer's last turn is more recent). The first write
    // into a wholly copied log starts it over and syncs the log's new header to disk first, so a
    // sync write that came first waited for the disk, several milliseconds or far more on a busy
    // disk.
    void checkpointStep();
    // On the writer queue: a one-page write that starts a wholly copied log over, unless a request
    // is waiting or the writer's last turn is less than idleMergeDelay ago.
    void restartLogWhileIdle();

    template <class T, class Run>
    static std::expected<T, StoreError> guarded(Run&& run) {
        try {
            if constexpr (std::is_void_v<T>) {
                run();
                return {};
            } else {
                return run();
            }
        } catch (const SQLiteError& error) {
            return std::unexpected(StoreError(error));
        } catch (const LegacyImportError& error) {
            return std::unexpected(StoreError(error));
        } catch (const StoreSchema::MigrationError& error) {
            return std::unexpected(StoreError(error));
        }
    }

    // A job that could not run (the caller was cancelled first) or threw something unexpected
    // becomes an SQLite abort with the reason.
    static StoreError abortedError(const AsyncError& error);

    template <class T>
    static std::expected<T, StoreError> flatten(
        std::expected<std::expected<T, StoreError>, AsyncError> outcome) {
        if (!outcome) return std::unexpected(abortedError(outcome.error()));
        return std::move(*outcome);
    }

    Uuid accountID_;
    std::optional<std::filesystem::path> fileURL_;
    Strand queue_;        // the writer queue: db_ is used only here
    Strand searchQueue_;  // the search queue: reader_ is used only here
    Strand checkpointQueue_;  // checkpointer_ and restartTimer_ are used only here
    std::unique_ptr<SQLiteDatabase> db_;
    std::unique_ptr<SQLiteDatabase> reader_;
    std::unique_ptr<SQLiteDatabase> checkpointer_;
    asio::steady_timer restartTimer_;
    // The steady clock's time (its epoch count) when the writer's last turn of requests ended.
    std::atomic<std::int64_t> lastTurnEnded_ = 0;
    std::atomic<bool> checkpointWaiting_ = false;
    // On queue_ only: the idle timer, the round of merging it waits for (each turn of requests
    // starts a new one), and db_'s total changes when the index was last found merged.
    asio::steady_timer idleTimer_;
    std::uint64_t mergeRound_ = 0;
    std::optional<std::int64_t> mergedAtChanges_;
    // The steady clock's time (its epoch count) until which idle merging is held back; 0 for none.
    std::atomic<std::int64_t> mergesHeldUntil_ = 0;
    // How much longer merging is held back from now; zero when it isn't.
    std::chrono::steady_clock::duration mergeHoldLeft() const;
    // How long ago the writer's last turn ended.
    std::chrono::steady_clock::duration sinceWritersTurn() const;
    // searchesStarted_ when the delay began, on queue_ only.
    std::uint64_t searchesSeen_ = 0;
    // Searches started and running, counted on the search queue.
    std::atomic<std::uint64_t> searchesStarted_ = 0;
    std::atomic<int> searchesRunning_ = 0;
    std::mutex waitingLock_;
    std::deque<std::shared_ptr<QueuedRequest>> waiting_;  // guarded by waitingLock_
};

}  // namespace corvane
