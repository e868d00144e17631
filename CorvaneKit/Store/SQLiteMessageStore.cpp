#include "Store/SQLiteMessageStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <asio/post.hpp>
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <unordered_set>

#include "Platform/Logger.h"
#include "Platform/SecureFileSystem.h"
#include "Support/Text.h"

namespace corvane {

namespace {

constexpr const char* kInMemoryPath = ":memory:";

// Owner-only, without following a link that stands at the name in the open folder.
void restrictFile(const SecureFileSystem::DirectoryHandle& folder, const std::string& name) {
    const int fd = ::openat(folder.fd(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return;
    ::fchmod(fd, 0600);
    ::close(fd);
}

// The database's companions beside it, by the suffixes SQLite gives them.
constexpr std::array<std::string_view, 3> kDatabaseFileSuffixes = {"", "-wal", "-shm"};

// The path of the open folder as the system resolved it, without links: what SQLite is given, so
// that it may refuse any link on the way (SQLITE_OPEN_NOFOLLOW) without refusing a home folder
// reached through one.
std::filesystem::path resolvedFolder(const SecureFileSystem::DirectoryHandle& folder,
                                     const std::filesystem::path& named) {
    std::error_code error;
    auto resolved = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(folder.fd()), error);
    if (!error && resolved.is_absolute()) return resolved;
    resolved = std::filesystem::canonical(named, error);
    return error ? named : resolved;
}

// Makes full-text writes leave segment merging to the merge steps: FTS5's automerge off, and its
// crisis merge put off to crisisMergeSetting segments. The settings are kept in the index itself,
// so only a file without them is changed. On failure the index keeps what it had: writes that
// merge now and then, the same results.
void leaveMergingToIdle(SQLiteDatabase& db) {
    for (const auto& [name, value] : {std::pair<std::string_view, int>{"automerge", SQLiteMessageStore::automergeSetting},
                                      std::pair<std::string_view, int>{"crisismerge", SQLiteMessageStore::crisisMergeSetting}}) {
        try {
            if (db.scalarInt("SELECT v FROM message_text_config WHERE k = ?", {std::string(name)}) == value) continue;
            db.execute(fmt::format("INSERT INTO message_text(message_text, rank) VALUES('{}', {})", name, value));
        } catch (const SQLiteError&) {
        }
    }
}

}  // namespace

SQLiteMessageStore::SQLiteMessageStore(Token, const Uuid& account,
                                       std::optional<std::filesystem::path> fileURL,
                                       const asio::any_io_executor& executor)
    : accountID_(account),
      fileURL_(std::move(fileURL)),
      queue_(asio::make_strand(executor)),
      searchQueue_(asio::make_strand(executor)),
      checkpointQueue_(asio::make_strand(executor)),
      restartTimer_(checkpointQueue_),
      idleTimer_(queue_) {}

SQLiteMessageStore::~SQLiteMessageStore() = default;

std::string SQLiteMessageStore::queueLabel() const {
    return std::string(queueLabelPrefix) + accountID_.string();
}

std::expected<std::shared_ptr<SQLiteMessageStore>, StoreError> SQLiteMessageStore::open(
    const Uuid& account, std::optional<std::filesystem::path> fileURL, const StoreSchema& schema,
    const asio::any_io_executor& executor) {
    auto store = std::make_shared<SQLiteMessageStore>(Token{}, account, std::move(fileURL), executor);

    std::string path = kInMemoryPath;
    std::optional<SecureFileSystem::DirectoryHandle> folderHandle;
    const std::string name = store->fileURL_ ? store->fileURL_->filename().string() : std::string();
    if (store->fileURL_) {
        const std::filesystem::path& file = *store->fileURL_;
        const std::filesystem::path folder = file.parent_path();
        auto opened = SecureFileSystem::openPrivateDirectory(folder);
        if (!opened) return std::unexpected(StoreError(StoreFolderError{folder, opened.error()}));
        folderHandle = std::move(*opened);
        // The database and its companions are files of this folder only: a link planted at one of
        // their names would have SQLite write wherever it points.
        for (const std::string_view suffix : kDatabaseFileSuffixes) {
            const std::string companion = name + std::string(suffix);
            struct stat st {};
            if (::fstatat(folderHandle->fd(), companion.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode))
                return std::unexpected(StoreError(
                    StoreFolderError{folder, std::make_error_code(std::errc::too_many_symbolic_link_levels)}));
        }
        // A new file is made owner-only before SQLite sees it; an existing one is narrowed.
        const int fd =
            ::openat(folderHandle->fd(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) ::close(fd);
        restrictFile(*folderHandle, name);
        path = (resolvedFolder(*folderHandle, folder) / name).string();
    }
    const bool refuseLinks = store->fileURL_.has_value();

    std::unique_ptr<SQLiteDatabase> db;
    std::unique_ptr<SQLiteDatabase> reader;
    std::unique_ptr<SQLiteDatabase> checkpointer;
    try {
        db = std::make_unique<SQLiteDatabase>(path, false, refuseLinks);
        if (store->fileURL_) {
            db->execute("PRAGMA journal_mode = WAL");
            db->execute("PRAGMA synchronous = NORMAL");
        }
        db->execute("PRAGMA temp_store = MEMORY");
        db->execute(fmt::format("PRAGMA cache_size = -{}", writerCacheKiB));
        StoreSchema::migrate(*db, schema);
        leaveMergingToIdle(*db);
        if (store->fileURL_) {
            reader = std::make_unique<SQLiteDatabase>(path, false, true);
            reader->execute("PRAGMA query_only = ON");
            reader->execute(fmt::format("PRAGMA cache_size = -{}", readerCacheKiB));
            checkpointer = std::make_unique<SQLiteDatabase>(path, false, true);
            std::weak_ptr<SQLiteMessageStore> weak = store;
            db->onLogCommit([weak](int pages) {
                if (auto self = weak.lock()) self->logCommitted(pages);
            });
        }
    } catch (const SQLiteError& error) {
        checkpointer.reset();
        reader.reset();
        if (db) db->close();
        return std::unexpected(StoreError(error));
    } catch (const StoreSchema::MigrationError& error) {
        checkpointer.reset();
        reader.reset();
        if (db) db->close();
        return std::unexpected(StoreError(error));
    }
    store->checkpointer_ = std::move(checkpointer);
    store->reader_ = std::move(reader);
    store->db_ = std::move(db);

    if (folderHandle) {
        restrictFile(*folderHandle, name + "-wal");
        restrictFile(*folderHandle, name + "-shm");
    }
    return store;
}

std::shared_ptr<SQLiteMessageStore> SQLiteMessageStore::inMemory(const Uuid& account,
                                                                 const asio::any_io_executor& executor) {
    auto store = open(account, std::nullopt, StoreSchema::current(), executor);
    if (!store) {
        // Only memory exhaustion gets here; the library has nothing left to fall back on.
        Logger("storage").error("Corvane: couldn't create an in-memory message store: " +
                                store.error().description());
        std::abort();
    }
    return std::move(*store);
}

StoreError SQLiteMessageStore::abortedError(const AsyncError& error) {
    constexpr std::int32_t kAbort = 4;  // SQLITE_ABORT
    return StoreError(SQLiteError{kAbort, error.message});
}

void SQLiteMessageStore::logCommitted(int pages) {
    if (pages < checkpointLogPages || checkpointWaiting_.exchange(true)) return;
    try {
        asio::post(checkpointQueue_, [self = shared_from_this()] {
            self->checkpointWaiting_ = false;
            self->checkpointStep();
        });
    } catch (...) {
        // Called inside SQLite's commit: nothing may escape. The next commit tries again.
        checkpointWaiting_ = false;
    }
}

std::chrono::steady_clock::duration SQLiteMessageStore::sinceWritersTurn() const {
    using Clock = std::chrono::steady_clock;
    return Clock::now() - Clock::time_point(Clock::duration(lastTurnEnded_.load()));
}

void SQLiteMessageStore::checkpointStep() {
    if (!checkpointer_) return;
    bool copiedAll = false;
    try {
        // PASSIVE: copies what no reader still needs, alongside the writer, never waiting. Its
        // row: busy, frames in the log, frames copied.
        const auto read = [&copiedAll](SQLiteDatabase::Statement row) {
            const std::int64_t frames = SQLiteDatabase::columnInt(row, 1);
            copiedAll = frames > 0 && SQLiteDatabase::columnInt(row, 2) == frames;
        };
        checkpointer_->query("PRAGMA wal_checkpoint(PASSIVE)", {}, read);
    } catch (const SQLiteError&) {
        // The next commit over the mark starts another.
        return;
    }
    if (!copiedAll) return;
    // A writer whose turn ended moments ago is likely to have another request soon: wait until
    // it has been idle as long as a merge step waits, then copy again and start over.
    const auto sinceTurn = sinceWritersTurn();
    if (sinceTurn < idleMergeDelay) {
        try {
            restartTimer_.expires_after(idleMergeDelay - sinceTurn);
            restartTimer_.async_wait([weak = weak_from_this()](std::error_code error) {
                if (error) return;
                if (auto self = weak.lock()) self->checkpointStep();
            });
        } catch (...) {
            // Out of memory: the writer starts the log over itself, as it would have.
        }
        return;
    }
    // On the writer's own connection, whose page cache another connection's write would empty,
    // so the next window would read every page it lands on anew.
    try {
        asio::post(queue_, [weak = weak_from_this()] {
            if (auto self = weak.lock()) self->restartLogWhileIdle();
        });
    } catch (...) {
        // Out of memory: the writer starts the log over itself, as it would have.
    }
}

void SQLiteMessageStore::restartLogWhileIdle() {
    // Between the writer's turns only, and never waiting for another process's lock: a request
    // waiting or made since starts the log over itself, as it would have.
    if (!db_ || waitingRequests() > 0 || sinceWritersTurn() < idleMergeDelay) return;
    try {
        db_->setBusyTimeout(0);
        // Writing the version it has is the smallest write: one page.
        if (const std::optional<std::int64_t> version = db_->scalarInt("PRAGMA user_version"))
            db_->execute(fmt::format("PRAGMA user_version = {}", *version));
    } catch (const SQLiteError&) {
        // Busy or failed: the writer starts the log over itself.
    }
    try {
        db_->setBusyTimeout(SQLiteDatabase::busyTimeoutMilliseconds);
    } catch (const SQLiteError&) {
        // Only a closed connection refuses, and db_ is open here.
    }
}

asio::awaitable<void> SQLiteMessageStore::close() {
    auto self = shared_from_this();
    // First, so that no checkpoint runs beside the closing one.
    auto closeCheckpointer = runOn(checkpointQueue_, [self] {
        self->restartTimer_.cancel();
        if (self->checkpointer_) {
            self->checkpointer_->close();
            self->checkpointer_.reset();
        }
    });
    co_await std::move(closeCheckpointer);
    // In turn with the requests queued before it, so they still find the writer open.
    auto request = std::make_shared<QueuedRequest>();
    request->run = [this] {
        if (db_) {
            try {
                db_->execute("PRAGMA wal_checkpoint(TRUNCATE)");
            } catch (const SQLiteError&) {
                // The log stays; the next open replays it.
            }
            db_->close();
            db_.reset();
        }
    };
    auto closeWriter = inTurn(std::move(request), std::make_shared<Outcome<void>>());
    (void)co_await std::move(closeWriter);
    auto closeReader = runOn(searchQueue_, [self] {
        if (self->reader_) {
            self->reader_->close();
            self->reader_.reset();
        }
    });
    co_await std::move(closeReader);
}

// --- The writer queue's waiting list ------------------------------------------------------------

void SQLiteMessageStore::enqueue(std::shared_ptr<QueuedRequest> request) {
    std::lock_guard guard(waitingLock_);
    waiting_.push_back(std::move(request));
}

std::size_t SQLiteMessageStore::waitingRequests() {
    std::lock_guard guard(waitingLock_);
    return waiting_.size();
}

void SQLiteMessageStore::withdraw(const std::shared_ptr<QueuedRequest>& request) {
    std::lock_guard guard(waitingLock_);
    std::erase(waiting_, request);
}

void SQLiteMessageStore::runQueuedThrough(const QueuedRequest& request) {
    while (!request.finished) {
        std::vector<std::shared_ptr<QueuedRequest>> turn;
        {
            std::lock_guard guard(waitingLock_);
            if (waiting_.empty()) break;  // withdrawn: its caller is gone
            turn.push_back(std::move(waiting_.front()));
            waiting_.pop_front();
            // Body writes waiting right behind a body write join its transaction; any other
            // request ends the group, so nothing overtakes a request queued before it.
            while (turn.front()->body && !waiting_.empty() && waiting_.front()->body &&
                   turn.size() < maxBodiesPerTransaction) {
                turn.push_back(std::move(waiting_.front()));
                waiting_.pop_front();
            }
        }
        if (turn.front()->body) writeBodies(turn);
        for (const auto& queued : turn) {
            queued->run();
            queued->finished = true;
        }
        lastTurnEnded_ = std::chrono::steady_clock::now().time_since_epoch().count();
    }
    mergeWhenIdle();
}

// --- Merging the full-text index --------------------------------------------------------------

void SQLiteMessageStore::mergeWhenIdle() {
    const std::uint64_t round = ++mergeRound_;
    if (!db_) return;
    if (mergedAtChanges_ && db_->totalChanges() - *mergedAtChanges_ < mergeAfterChanges) return;
    if (waitingRequests() > 0) return;
    mergeAfterDelay(round);
}

void SQLiteMessageStore::expectMoreWrites(bool more) {
    if (more) {
        mergesHeldUntil_ = (std::chrono::steady_clock::now() + writeRunBound).time_since_epoch().count();
        return;
    }
    if (mergesHeldUntil_.exchange(0) == 0) return;
    // The run has ended: merging starts after the usual idle delay instead of at the hint's bound.
    try {
        asio::post(queue_, [weak = weak_from_this()] {
            if (auto self = weak.lock()) self->mergeWhenIdle();
        });
    } catch (...) {
        // Out of memory: the timer already waiting merges once the bound has passed.
    }
}

std::chrono::steady_clock::duration SQLiteMessageStore::mergeHoldLeft() const {
    const std::chrono::steady_clock::time_point until{
        std::chrono::steady_clock::duration(mergesHeldUntil_.load())};
    return std::max(until - std::chrono::steady_clock::now(), std::chrono::steady_clock::duration::zero());
}

void SQLiteMessageStore::mergeAfterDelay(std::uint64_t round) {
    searchesSeen_ = searchesStarted_;
    try {
        idleTimer_.expires_after(
            std::max<std::chrono::steady_clock::duration>(idleMergeDelay, mergeHoldLeft()));
        idleTimer_.async_wait([weak = weak_from_this(), round](std::error_code error) {
            if (error) return;
            if (auto self = weak.lock()) self->idleMergeStep(round);
        });
    } catch (...) {
        // Out of memory: the next turn of requests tries again; this one's outcome stands.
    }
}

void SQLiteMessageStore::idleMergeStep(std::uint64_t round) {
    if (round != mergeRound_ || !db_ || waitingRequests() > 0) return;
    // Someone is searching, which merging would slow down, or more pages are on their way.
    if (searchesRunning_ > 0 || searchesStarted_ != searchesSeen_ ||
        mergeHoldLeft() > std::chrono::steady_clock::duration::zero()) {
        mergeAfterDelay(round);
        return;
    }
    bool more = false;
    try {
        // Another connection writing means the writer isn't idle after all: no waiting for it.
        db_->setBusyTimeout(0);
        more = mergeIndexStep(*db_);
    } catch (const SQLiteError&) {
        // Tried again after the next changes; meanwhile FTS5 merges only a level that overflows,
        // and searches read a few more segments.
    }
    try {
        db_->setBusyTimeout(SQLiteDatabase::busyTimeoutMilliseconds);
    } catch (const SQLiteError&) {
        // Only a closed connection refuses, and db_ is open here.
    }
    if (!more) {
        mergedAtChanges_ = db_->totalChanges();
        return;
    }
    try {
        asio::post(queue_, [weak = weak_from_this(), round] {
            if (auto self = weak.lock()) self->idleMergeStep(round);
        });
    } catch (...) {
        // Out of memory: the next turn of requests starts merging again.
    }
}

void SQLiteMessageStore::writeBodies(const std::vector<std::shared_ptr<QueuedRequest>>& requests) {
    std::vector<BodyWrite*> writes;
    writes.reserve(requests.size());
    for (const auto& request : requests) writes.push_back(request->body.get());
    if (!db_) {
        for (BodyWrite* write : writes) write->outcome.emplace(std::unexpected(StoreError(storeClosedError())));
        return;
    }
    try {
        indexBodies(*db_, writes);
    } catch (...) {
        for (BodyWrite* write : writes)
            if (!write->outcome) write->thrown = std::current_exception();
    }
}

// --- Requests: each hops onto the writer queue with its arguments moved into the job ------------

MessageStore::Result<void> SQLiteMessageStore::upsertMailboxes(std::vector<Mailbox> mailboxes) {
    if (mailboxes.empty()) co_return std::expected<void, StoreError>{};
    auto hop =
        onQueue([mailboxes = std::move(mailboxes)](SQLiteDatabase& db) { upsertMailboxes(db, mailboxes); });
    co_return co_await std::move(hop);
}

MessageStore::Result<std::optional<StoredMailboxState>> SQLiteMessageStore::mailboxState(
    std::string mailbox) {
    auto hop =
        onQueue([mailbox = std::move(mailbox)](SQLiteDatabase& db) { return mailboxState(db, mailbox); });
    co_return co_await std::move(hop);
}

MessageStore::Result<StoredMailboxFloor> SQLiteMessageStore::mailboxFloor(std::string mailbox) {
    auto hop =
        onQueue([mailbox = std::move(mailbox)](SQLiteDatabase& db) { return mailboxFloor(db, mailbox); });
    co_return co_await std::move(hop);
}

MessageStore::Result<MessagePage> SQLiteMessageStore::page(std::string mailbox,
                                                           std::optional<PageCursor> cursor,
                                                           std::int64_t limit) {
    limit = std::max<std::int64_t>(limit, 1);
    auto hop = onQueue([mailbox = std::move(mailbox), cursor, limit](SQLiteDatabase& db) {
        return page(db, mailbox, cursor, limit);
    });
    co_return co_await std::move(hop);
}

MessageStore::Result<std::optional<CachedMailbox>> SQLiteMessageStore::mailboxSnapshot(std::string mailbox,
                                                                                       std::int64_t limit) {
    limit = std::max<std::int64_t>(limit, 1);
    auto hop = onQueue([mailbox = std::move(mailbox), limit](SQLiteDatabase& db) {
        return mailboxSnapshot(db, mailbox, limit, corvane::currentDate());
    });
    co_return co_await std::move(hop);
}

MessageStore::Result<std::vector<MessageSummary>> SQLiteMessageStore::summaries(
    std::string mailbox, std::vector<std::uint32_t> uids) {
    if (uids.empty()) co_return std::vector<MessageSummary>{};
    auto hop = onQueue([mailbox = std::move(mailbox), uids = std::move(uids)](SQLiteDatabase& db) {
        return summaries(db, mailbox, uids);
    });
    co_return co_await std::move(hop);
}

MessageStore::Result<void> SQLiteMessageStore::applySyncWrite(MailboxSyncWrite write) {
    auto hop = onQueue([write = std::move(write)](SQLiteDatabase& db) { applySyncWrite(db, write); });
    co_return co_await std::move(hop);
}

MessageStore::Result<void> SQLiteMessageStore::storeMessages(std::vector<MessageSummary> messages,
                                                             std::string mailbox, std::uint32_t uidValidity) {
    auto hop = onQueue([messages = std::move(messages), mailbox = std::move(mailbox), uidValidity](
                           SQLiteDatabase& db) { storeMessages(db, messages, mailbox, uidValidity); });
    co_return co_await std::move(hop);
}

MessageStore::Result<void> SQLiteMessageStore::deleteMessages(std::vector<std::uint32_t> uids,
                                                              std::string mailbox) {
    if (uids.empty()) co_return std::expected<void, StoreError>{};
    auto hop = onQueue([uids = std::move(uids), mailbox = std::move(mailbox)](SQLiteDatabase& db) {
        deleteMessages(db, uids, mailbox);
    });
    co_return co_await std::move(hop);
}

MessageStore::Result<bool> SQLiteMessageStore::indexBody(IndexedBody body, std::string mailbox,
                                                         std::uint32_t uid) {
    auto write = std::make_shared<BodyWrite>(BodyWrite{std::move(body), std::move(mailbox), uid, {}, {}});
    auto outcome = std::make_shared<Outcome<bool>>();
    auto request = std::make_shared<QueuedRequest>();
    request->body = write;
    request->run = [write, outcome] {
        outcome->value = std::move(write->outcome);
        outcome->thrown = write->thrown;
    };
    auto hop = inTurn(std::move(request), std::move(outcome));
    co_return co_await std::move(hop);
}

MessageStore::Result<bool> SQLiteMessageStore::isBodyIndexed(std::string mailbox, std::uint32_t uid) {
    auto hop = onQueue(
        [mailbox = std::move(mailbox), uid](SQLiteDatabase& db) { return isBodyIndexed(db, mailbox, uid); });
    co_return co_await std::move(hop);
}

MessageStore::Result<std::size_t> SQLiteMessageStore::indexBodiesIfNeeded(std::vector<BodyToIndex> bodies) {
    if (bodies.empty()) co_return std::size_t{0};
    auto hop = onQueue(
        [bodies = std::move(bodies)](SQLiteDatabase& db) { return indexBodiesIfNeeded(db, bodies); });
    co_return co_await std::move(hop);
}

MessageStore::Result<LegacyImportReport> SQLiteMessageStore::importLegacyCache(std::filesystem::path folder) {
    auto hop =
        onQueue([folder = std::move(folder)](SQLiteDatabase& db) { return runLegacyImport(db, folder); });
    co_return co_await std::move(hop);
}

// --- Library listings ---------------------------------------------------------------------------

std::string SQLiteMessageStore::excludedMailboxClause() {
    std::string clause = "m.mailbox NOT IN (SELECT path FROM mailboxes WHERE special_use IN (";
    for (std::size_t i = 0; i < excludedSpecialUses.size(); ++i) {
        if (i > 0) clause += ", ";
        clause += '\'';
        clause += excludedSpecialUses[i].rawValue();
        clause += '\'';
    }
    clause += "))";
    return clause;
}

std::vector<MessageSummary> SQLiteMessageStore::uniqueByMessageID(std::vector<MessageSummary> summaries) {
    std::vector<MessageSummary> kept;
    kept.reserve(summaries.size());
    std::unordered_set<std::string> seen;
    for (MessageSummary& summary : summaries) {
        if (summary.messageID) {
            const std::string key = text::lowercased(text::trimWhitespace(*summary.messageID));
            if (!key.empty() && !seen.insert(key).second) continue;
        }
        kept.push_back(std::move(summary));
    }
    return kept;
}

}  // namespace corvane
