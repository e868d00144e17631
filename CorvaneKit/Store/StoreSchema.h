#pragma once
// The file format of an account's message database as numbered steps, and the migration that
// brings any older file up to the latest step when a store opens it. The version reached is kept
// in "PRAGMA user_version" (0 for a new file).
#include <cstdint>
#include <string>
#include <vector>

namespace corvane {

class SQLiteDatabase;

class StoreSchema {
public:
    struct Step {
        std::int64_t version = 0;
        std::string sql;  // one script: one or more statements separated by semicolons

        friend bool operator==(const Step&, const Step&) = default;
    };

    // The file was written by a newer program: its version is above every step we know.
    struct MigrationError {
        std::int64_t found = 0;
        std::int64_t supported = 0;

        std::string description() const;
        friend bool operator==(const MigrationError&, const MigrationError&) = default;
    };

    // The steps sorted by ascending version.
    explicit StoreSchema(std::vector<Step> steps);

    // The schema every store uses, built once on first use: the tables, indexes, full-text table
    // and delete trigger (version 1), then the attachment-name and label columns (version 2).
    static const StoreSchema& current();

    const std::vector<Step>& steps() const { return steps_; }
    // The version of the last step; 0 without steps.
    std::int64_t latestVersion() const;

    // Runs every step above the file's version, each in its own BEGIN IMMEDIATE transaction that
    // also records the step's version. Throws MigrationError (nothing written) for a file newer
    // than the schema, SQLiteError for a failed statement (steps committed before it stay).
    static void migrate(SQLiteDatabase& database, const StoreSchema& schema);

private:
    std::vector<Step> steps_;
};

}  // namespace corvane
