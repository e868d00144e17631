/*
 * Renames an unusable database and its companions to one shared base name. The database goes
 * first, because the name it gets decides where the companions go and a failure there must leave
 * the whole set together.
 */
#include "Store/UnusableDatabase.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "Support/FreeFileName.h"

namespace corvane::UnusableDatabase {

namespace fs = std::filesystem;

namespace {

// SQLite keeps the write-ahead log and its index beside the database, under its name.
const std::initializer_list<std::string_view> kCompanions = {"-wal", "-shm"};

// lstat does not follow symbolic links, so a dangling link counts as present. Any failure of the
// call counts as nothing there.
bool somethingAt(const fs::path& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

fs::path withSuffix(const fs::path& path, std::string_view suffix) {
    return fs::path(path.native() + std::string(suffix));
}

}  // namespace

std::optional<fs::path> setAside(const fs::path& database, Date now) {
    const auto seconds = std::chrono::floor<std::chrono::seconds>(now.time_since_epoch()).count();
    const std::string base = database.native() + ".unusable-" + std::to_string(seconds);
    const FreeFileName::Candidate names = [&base](int k) {
        return fs::path(k == 1 ? base : base + "-" + std::to_string(k));
    };
    fs::path aside;
    if (somethingAt(database)) {
        auto moved = FreeFileName::moveAside(database, names, kCompanions);
        // The companions stay with a database that can't be moved.
        if (!moved) return std::nullopt;
        aside = std::move(*moved);
    } else {
        // Companions without a database still need a base name whose suffixed forms are free.
        aside = FreeFileName::first(names, kCompanions);
    }
    for (const std::string_view suffix : kCompanions) {
        const fs::path companion = withSuffix(database, suffix);
        // A failed rename neither stops the loop nor changes the returned name.
        if (somethingAt(companion)) (void)FreeFileName::renameWithoutReplacing(companion, withSuffix(aside, suffix));
    }
    return aside;
}

}  // namespace corvane::UnusableDatabase
