#pragma once
// Protection of the cache folders at rest: owner-only permissions and exclusion from backups.
// A folder is excluded from backups by a CACHEDIR.TAG file inside it (the cache-directory tag
// that backup tools honour).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace corvane::AtRestProtection {

// Entries of the support folder that hold caches.
inline constexpr std::string_view cacheFolderNames[] = {"Cache", "Stores", "Avatars", "Logos"};
// Exact, case-sensitive membership in cacheFolderNames.
bool shouldExcludeFromBackup(std::string_view folder);

// Marks the folder as excluded from backups; true when that succeeded (false for anything but a
// folder).
bool excludeFromBackup(const std::filesystem::path& item);
// Whether the item is marked; nothing when that cannot be read (for instance a missing item).
std::optional<bool> isExcludedFromBackup(const std::filesystem::path& item);

// Creates the folder owner-only, narrows every folder below it to 0700 and marks it excluded
// from backups; failures are ignored.
void hardenCacheRoot(const std::filesystem::path& folder);

// Sets every regular file below the folder, at any depth, that group or others may use to 0600;
// the number of such files (counted also when the change fails). Links are not followed.
std::int64_t tightenFiles(const std::filesystem::path& folder);

}  // namespace corvane::AtRestProtection
