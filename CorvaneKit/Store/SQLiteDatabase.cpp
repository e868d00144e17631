/*
 * Wraps one SQLite connection and turns its result codes into thrown SQLiteError values. SQL with
 * parameters goes through the statement cache, then binding, then stepping, while a reset guard
 * returns the statement to its idle state on every exit. Plain SQL text bypasses the cache.
 * Closing finalises the cached statements before the connection, so a Statement obtained earlier
 * must not be used afterwards.
 */
#include "Store/SQLiteDatabase.h"

#include <sqlite3.h>

#include <variant>

#include "Support/Text.h"

namespace corvane {

namespace {

constexpr const char* kDatabaseClosed = "database closed";

SQLiteError closedError() { return SQLiteError{SQLiteError::misuse, kDatabaseClosed}; }

// SQLite counts every allocation under one process-wide lock unless told not to: with a store's
// writer, reader and checkpointer working at once, a sync write waited on that lock
// behind the checkpointer's copying. Nothing here reads those counts. The setting is taken
// before the first connection of the process; every connection is opened here, so none comes
// before it.
void leaveAllocationsUncounted() {
    // The static initialiser makes the call once per process, even when threads open connections
    // together. The result is dropped because a refusal only leaves the counting on.
    static const int configured = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    (void)configured;
}

}  // namespace

SQLiteDatabase::SQLiteDatabase(std::string path, bool readOnly, bool refuseLinks) : path_(std::move(path)) {
    const int flags = SQLITE_OPEN_NOMUTEX | (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) |
                      (refuseLinks ? SQLITE_OPEN_NOFOLLOW : 0);
    leaveAllocationsUncounted();
    sqlite3* handle = nullptr;
    const int result = sqlite3_open_v2(path_.c_str(), &handle, flags, nullptr);
    // SQLite normally hands back a handle even when opening fails; without one there is no
    // connection to ask for a message.
    if (handle == nullptr) throw SQLiteError{result, "cannot open database"};
    if (result != SQLITE_OK) {
        // The message belongs to the handle, so it is copied before the close. The handle must be
        // closed here because a throwing constructor never reaches the destructor.
        SQLiteError error{result, sqlite3_errmsg(handle)};
        sqlite3_close_v2(handle);
        throw error;
    }
    handle_ = handle;
    sqlite3_extended_result_codes(handle_, 0);
    sqlite3_busy_timeout(handle_, busyTimeoutMilliseconds);
}

SQLiteDatabase::~SQLiteDatabase() { close(); }

// SQLite keeps only the text of the latest call on the connection, so call this straight after the
// failure. The mask keeps the low byte: 2067 (a unique constraint) becomes 19 (a constraint).
SQLiteError SQLiteDatabase::connectionError(int result) const {
    if (handle_ == nullptr) return closedError();
    return SQLiteError{result & 0xFF, sqlite3_errmsg(handle_)};
}

void SQLiteDatabase::execute(std::string_view sql) {
    if (handle_ == nullptr) throw closedError();
    ++statementCount_;
    // The view need not end in NUL, which sqlite3_exec requires, hence the copy.
    const std::string text(sql);
    char* message = nullptr;
    const int result = sqlite3_exec(handle_, text.c_str(), nullptr, nullptr, &message);
    if (result != SQLITE_OK) {
        // SQLite allocated the message, so it is copied into the error first and then released
        // with sqlite3_free.
        SQLiteError error{result & 0xFF, message != nullptr ? message : "exec failed"};
        sqlite3_free(message);
        throw error;
    }
    sqlite3_free(message);
}

SQLiteDatabase::Statement SQLiteDatabase::prepare(const std::string& sql) {
    ++statementCount_;
    // The cache can be searched before the closed check because close() empties it: a closed
    // connection finds nothing and reaches the throw below.
    if (const auto found = statements_.find(sql); found != statements_.end()) {
        sqlite3_reset(found->second);
        // A reset alone keeps the old bindings. Clearing them also drops pointers to borrowed
        // texts whose owner may be gone.
        sqlite3_clear_bindings(found->second);
        return found->second;
    }
    if (handle_ == nullptr) throw closedError();
    sqlite3_stmt* statement = nullptr;
    const int result = sqlite3_prepare_v2(handle_, sql.c_str(), -1, &statement, nullptr);
    if (result != SQLITE_OK || statement == nullptr) {
        sqlite3_finalize(statement);
        throw connectionError(result);
    }
    // Only a successful compile is cached, so a failed text is compiled again next time.
    statements_.emplace(sql, statement);
    return statement;
}

void SQLiteDatabase::bind(const std::vector<SQLValue>& values, Statement statement) {
    bindValues(values, statement, true);
}

void SQLiteDatabase::bindBorrowed(const std::vector<SQLValue>& values, Statement statement) {
    bindValues(values, statement, false);
}

// Without copying, SQLite holds pointers into `values`, which must then stay alive and unchanged
// until the statement is reset. Parameters count from 1, so two values for a one-parameter
// statement fail at index 2 with SQLITE_RANGE.
void SQLiteDatabase::bindValues(const std::vector<SQLValue>& values, Statement statement, bool copyTexts) {
    int index = 1;
    for (const SQLValue& value : values) {
        const int result = std::visit(
            [&](const auto& v) -> int {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, std::int64_t>) {
                    return sqlite3_bind_int64(statement, index, v);
                } else if constexpr (std::is_same_v<V, double>) {
                    return sqlite3_bind_double(statement, index, v);
                } else if constexpr (std::is_same_v<V, std::string>) {
                    // The byte length, never a NUL-terminated read: a NUL inside stays part of it.
                    return sqlite3_bind_text64(statement, index, v.data(), v.size(),
                                               copyTexts ? SQLITE_TRANSIENT : SQLITE_STATIC, SQLITE_UTF8);
                } else {
                    return sqlite3_bind_null(statement, index);
                }
            },
            value.storage());
        if (result != SQLITE_OK) throw connectionError(result);
        ++index;
    }
}

bool SQLiteDatabase::step(Statement statement) {
    if (handle_ == nullptr) throw closedError();
    const int result = sqlite3_step(statement);
    if (result == SQLITE_ROW) return true;
    if (result == SQLITE_DONE) return false;
    throw connectionError(result);
}

// The reset's result is ignored: it repeats the failure of the last step, which step() has already
// thrown.
SQLiteDatabase::Resetter::~Resetter() { sqlite3_reset(statement); }

void SQLiteDatabase::run(const std::string& sql, const std::vector<SQLValue>& values) {
    Statement statement = prepare(sql);
    // Stands before the binding so that a failed bind or step also resets the statement. An
    // unreset statement could keep its read transaction open.
    Resetter resetter{statement};
    bindBorrowed(values, statement);
    while (step(statement)) {
    }
}

std::optional<std::int64_t> SQLiteDatabase::scalarInt(const std::string& sql,
                                                      const std::vector<SQLValue>& values) {
    Statement statement = prepare(sql);
    Resetter resetter{statement};
    bindBorrowed(values, statement);
    if (!step(statement)) return std::nullopt;
    std::optional<std::int64_t> value;
    if (!columnIsNull(statement, 0)) value = columnInt(statement, 0);
    // Running to the end lets the statement complete, and a failure on a later row is thrown
    // instead of going unnoticed.
    while (step(statement)) {
    }
    return value;
}

// SQLite may already have rolled back by itself after some errors; ROLLBACK then fails for want of
// a transaction, which is harmless here.
void SQLiteDatabase::rollbackQuietly() noexcept {
    try {
        execute("ROLLBACK");
    } catch (...) {
        // The failure being reported is the one that made us roll back.
    }
}

void SQLiteDatabase::onLogCommit(std::function<void(int pages)> committed) {
    if (handle_ == nullptr) throw closedError();
    // Stored before the hook is registered, so the hook finds a function to call. The hook keeps
    // `this`, so the object must stay at its address, and `committed` must not throw because it
    // runs inside SQLite's commit.
    logCommitted_ = std::move(committed);
    sqlite3_wal_hook(
        handle_,
        [](void* context, sqlite3*, const char*, int pages) -> int {
            static_cast<SQLiteDatabase*>(context)->logCommitted_(pages);
            return SQLITE_OK;
        },
        this);
}

std::int64_t SQLiteDatabase::lastInsertRowID() const {
    return handle_ == nullptr ? 0 : sqlite3_last_insert_rowid(handle_);
}

std::int64_t SQLiteDatabase::totalChanges() const {
    return handle_ == nullptr ? 0 : sqlite3_total_changes64(handle_);
}

void SQLiteDatabase::setBusyTimeout(int milliseconds) {
    if (handle_ == nullptr) throw closedError();
    sqlite3_busy_timeout(handle_, milliseconds);
}

void SQLiteDatabase::close() {
    // Statements go first: sqlite3_close_v2 puts off releasing the connection while any remain. A
    // second call finds an empty cache and a null handle and does nothing.
    for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
    statements_.clear();
    if (handle_ != nullptr) {
        sqlite3_close_v2(handle_);
        handle_ = nullptr;
    }
}

bool SQLiteDatabase::columnIsNull(Statement statement, int column) {
    return sqlite3_column_type(statement, column) == SQLITE_NULL;
}

std::int64_t SQLiteDatabase::columnInt(Statement statement, int column) {
    return sqlite3_column_int64(statement, column);
}

double SQLiteDatabase::columnDouble(Statement statement, int column) {
    return sqlite3_column_double(statement, column);
}

std::string SQLiteDatabase::columnText(Statement statement, int column) {
    // The text is fetched before its length because the fetch may convert the value, and the
    // length must be that of the converted bytes. SQLite owns the buffer only until the next step
    // or reset, so every path returns a copy.
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (bytes == nullptr) return {};
    const int length = sqlite3_column_bytes(statement, column);
    const std::string_view view(bytes, static_cast<std::size_t>(length));
    if (text::isValidUtf8(view)) return std::string(view);
    return text::repairUtf8(view);
}

SQLValue SQLiteDatabase::columnValue(Statement statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
        case SQLITE_INTEGER:
            return SQLValue(static_cast<std::int64_t>(sqlite3_column_int64(statement, column)));
        case SQLITE_FLOAT:
            return SQLValue(sqlite3_column_double(statement, column));
        case SQLITE_NULL:
            return SQLValue();
        // Text and blobs both land here and, unlike in columnText(), are not repaired. A
        // zero-length blob yields a null pointer, so "" with length 0 stands in.
        default: {
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
            const int length = sqlite3_column_bytes(statement, column);
            return SQLValue(std::string(bytes != nullptr ? bytes : "", static_cast<std::size_t>(length)));
        }
    }
}

std::optional<std::string> SQLiteDatabase::columnOptionalText(Statement statement, int column) {
    // NULL is tested first because columnText() returns "" for it too, and because SQLite leaves
    // the column type undefined after a conversion.
    if (columnIsNull(statement, column)) return std::nullopt;
    return columnText(statement, column);
}

}  // namespace corvane
