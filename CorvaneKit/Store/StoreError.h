#pragma once
// Why a store operation or the opening of a store failed: an SQLite failure (a closed store is
// code 21, "store closed"), a file written by a newer schema, a failed check of the legacy
// import, or a folder that could not be made.
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <variant>

#include "Store/LegacyImportError.h"
#include "Store/SQLiteError.h"
#include "Store/StoreSchema.h"

namespace corvane {

struct StoreFolderError {
    std::filesystem::path folder;
    std::error_code error;

    friend bool operator==(const StoreFolderError&, const StoreFolderError&) = default;
};

class StoreError {
public:
    using Value = std::variant<SQLiteError, StoreSchema::MigrationError, LegacyImportError, StoreFolderError>;

    StoreError(SQLiteError error) : value_(std::move(error)) {}        // NOLINT
    StoreError(StoreSchema::MigrationError error) : value_(error) {}   // NOLINT
    StoreError(LegacyImportError error) : value_(std::move(error)) {}  // NOLINT
    StoreError(StoreFolderError error) : value_(std::move(error)) {}   // NOLINT

    const Value& value() const { return value_; }
    // The SQLite failure, when it is one.
    const SQLiteError* sqlite() const { return std::get_if<SQLiteError>(&value_); }

    // The text recorded as an account's last error.
    std::string description() const;
    // The database file cannot be used as it is (malformed, not a database, or written by a
    // newer schema): the library sets it aside and starts a new one.
    bool isUnusableDatabase() const;

    friend bool operator==(const StoreError&, const StoreError&) = default;

private:
    Value value_;
};

}  // namespace corvane
