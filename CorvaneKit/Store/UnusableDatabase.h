#pragma once
// A database file the store cannot use (damaged, or written by a newer version) is kept for
// recovery: it is moved aside, with its "-wal" and "-shm" companions, under a name no earlier
// set-aside file holds, so that a second failure in the same second keeps both copies.
#include <filesystem>
#include <optional>

#include "Support/Date.h"

namespace corvane::UnusableDatabase {

// Moves `database` to "<name>.unusable-<seconds since 1970>" beside it (then "...-2", "-3" and so
// on when that name, or its "-wal" or "-shm" form, is taken) and each companion that exists to
// the same name followed by its suffix. Nothing is ever replaced; a companion that can't be
// moved is left where it is, and so are all of them when the database can't be moved. The name
// the files went to (the database's, also when only companions were there), or nothing when the
// database could not be moved.
std::optional<std::filesystem::path> setAside(const std::filesystem::path& database, Date now);

}  // namespace corvane::UnusableDatabase
