#pragma once
// A failure reported by SQLite (or by the wrapper around it): the primary result code and the
// text that goes with it. Thrown by SQLiteDatabase and carried as a value everywhere else.
#include <cstdint>
#include <string>

namespace corvane {

struct SQLiteError {
    std::int32_t code = 0;
    std::string message;

    // Result codes the wrapper itself tests or produces.
    static constexpr std::int32_t ok = 0;
    static constexpr std::int32_t busy = 5;
    static constexpr std::int32_t corrupt = 11;
    static constexpr std::int32_t misuse = 21;
    static constexpr std::int32_t notADatabase = 26;

    // "SQLite error 11: database disk image is malformed".
    std::string description() const;
    // The database file itself is unusable (malformed, or not a database at all).
    bool isCorruption() const { return code == corrupt || code == notADatabase; }

    friend bool operator==(const SQLiteError&, const SQLiteError&) = default;
};

}  // namespace corvane
