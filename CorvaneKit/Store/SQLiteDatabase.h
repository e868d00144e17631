#pragma once
// One SQLite connection: opens a file, runs SQL, caches prepared statements by their exact text,
// binds parameters, answers single-integer queries and wraps immediate transactions. It knows no
// schema and sets no pragma; the store does that after opening.
//
// Every failure is thrown as SQLiteError (the primary result code and SQLite's text; code 21 with
// "database closed" once the connection is closed). A failure leaves the wrapper usable and the
// failing statement reset.
//
// A connection is opened without SQLite's own mutex and the wrapper takes no lock: use one
// instance from one thread at a time (the store keeps each connection on its own strand).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Store/SQLValue.h"
#include "Store/SQLiteError.h"

struct sqlite3;
struct sqlite3_stmt;

namespace corvane {

class SQLiteDatabase {
public:
    using Statement = sqlite3_stmt*;

    // Opens `path` read-write (created when missing), or read-only (never created). Extended
    // result codes are switched off and a busy timeout of 5000 ms is set. With `refuseLinks`, a
    // path that names a symbolic link anywhere is refused (SQLITE_OPEN_NOFOLLOW).
    SQLiteDatabase(std::string path, bool readOnly, bool refuseLinks = false);
    // close().
    ~SQLiteDatabase();
    SQLiteDatabase(const SQLiteDatabase&) = delete;
    SQLiteDatabase& operator=(const SQLiteDatabase&) = delete;

    static constexpr int busyTimeoutMilliseconds = 5000;

    const std::string& path() const { return path_; }
    bool isOpen() const { return handle_ != nullptr; }

    // Runs SQL text without parameters, several statements allowed, rows ignored.
    void execute(std::string_view sql);

    // The prepared statement for `sql` (its first statement only), from the cache or freshly
    // compiled. A cached one is reset with its bindings cleared, also under an earlier user of the
    // same text: finish with a statement before preparing its text again. The database owns the
    // statement; never finalise it.
    Statement prepare(const std::string& sql);

    // Binds values to parameters 1, 2, ... in order. Text is bound with its byte length, so an
    // embedded NUL is kept. Parameters left without a value are NULL.
    void bind(const std::vector<SQLValue>& values, Statement statement);

    // Prepares, binds and steps to the end, discarding rows (INSERT, UPDATE, DELETE).
    void run(const std::string& sql, const std::vector<SQLValue>& values = {});

    // The first column of the first row; nullopt without a row or for NULL. Further rows are read
    // past.
    std::optional<std::int64_t> scalarInt(const std::string& sql, const std::vector<SQLValue>& values = {});

    // Prepares, binds and calls `row(statement)` for each result row (the row loop). The statement
    // is reset afterwards, whatever happens.
    template <class Row>
    void query(const std::string& sql, const std::vector<SQLValue>& values, Row&& row) {
        Statement statement = prepare(sql);
        Resetter resetter{statement};
        bindBorrowed(values, statement);
        while (step(statement)) row(statement);
    }

    // One step: true when a row is ready, false when the statement is done; any other result is
    // thrown (code & 0xFF, the connection's text). The caller resets the statement.
    bool step(Statement statement);

    // BEGIN IMMEDIATE, the body, COMMIT. When the body or the commit fails: ROLLBACK (its own
    // failure ignored) and the first failure rethrown. When BEGIN fails its failure is thrown and
    // nothing else runs.
    template <class Body>
    auto transaction(Body&& body) -> std::invoke_result_t<Body&> {
        execute("BEGIN IMMEDIATE");
        try {
            if constexpr (std::is_void_v<std::invoke_result_t<Body&>>) {
                body();
                execute("COMMIT");
            } else {
                auto result = body();
                execute("COMMIT");
                return result;
            }
        } catch (...) {
            rollbackQuietly();
            throw;
        }
    }

    // Calls `committed(pages)` after each commit that wrote to the write-ahead log, with the pages
    // the log then holds. It replaces SQLite's automatic checkpoint on this connection: the
    // caller checkpoints. Set it once, before any write.
    void onLogCommit(std::function<void(int pages)> committed);

    // The row id of the last insert on this connection; 0 when closed.
    std::int64_t lastInsertRowID() const;
    // Rows inserted, updated or deleted through this connection since it opened; 0 when closed.
    std::int64_t totalChanges() const;
    // Statements run through this wrapper since it opened: each prepare() (so each run, query
    // and scalarInt) and each execute() counts one.
    std::int64_t statementCount() const { return statementCount_; }

    // How long a statement waits for a lock another connection holds (busyTimeoutMilliseconds
    // from the opening on).
    void setBusyTimeout(int milliseconds);

    // Finalises every cached statement and closes the connection. Harmless when closed.
    void close();

    // Column readers for a statement positioned on a row.
    static bool columnIsNull(Statement statement, int column);
    static std::int64_t columnInt(Statement statement, int column);
    static double columnDouble(Statement statement, int column);
    // The bytes as UTF-8 with ill-formed sequences replaced by U+FFFD; "" for NULL.
    static std::string columnText(Statement statement, int column);
    static std::optional<std::string> columnOptionalText(Statement statement, int column);
    // The value as stored: integer, real, NULL, or the exact bytes of a text or blob.
    static SQLValue columnValue(Statement statement, int column);

    // The error of the connection's last failure with `result` reduced to its primary code.
    SQLiteError connectionError(int result) const;

private:
    struct Resetter {
        Statement statement;
        ~Resetter();
    };
    void rollbackQuietly() noexcept;
    // bind(), the texts read from `values` in place rather than copied: only for a statement
    // stepped and reset while `values` lives (a later prepare() of it clears the bindings).
    void bindBorrowed(const std::vector<SQLValue>& values, Statement statement);
    void bindValues(const std::vector<SQLValue>& values, Statement statement, bool copyTexts);

    sqlite3* handle_ = nullptr;
    std::string path_;
    std::unordered_map<std::string, Statement> statements_;
    std::function<void(int pages)> logCommitted_;
    std::int64_t statementCount_ = 0;
};

}  // namespace corvane
