#pragma once
// Owner-only folders for every private file the library keeps. A folder is made and narrowed
// through a descriptor opened without following a symbolic link at the folder itself, and a
// folder that belongs to another user is refused rather than used.
#include <sys/types.h>

#include <expected>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "Support/AppFolders.h"

namespace corvane::SecureFileSystem {

// Owner may read, write and enter; group and others nothing. Applied to folders only.
inline constexpr unsigned directoryPermissions = 0700;

// An open folder (a descriptor), closed when the handle goes away. Work below it through
// the *at() calls so that nothing above it can be swapped in between.
using DirectoryHandle = AppFolders::Folder;

// Creates the folder with every missing parent (each new one 0700), then narrows the folder
// itself to 0700 even when it already existed. Parents that already existed are left as they
// are; in the app's folders none on the way may be a link (AppFolders::open). Fails with the
// system's error: ELOOP when a symbolic link stands at the folder's path, ENOTDIR when something
// other than a folder does, EPERM when the folder belongs to another user.
std::expected<void, std::error_code> createPrivateDirectory(const std::filesystem::path& directory);

// The same, handing back the open folder.
std::expected<DirectoryHandle, std::error_code> openPrivateDirectory(const std::filesystem::path& directory);

// The folder `name` (one path component) inside an open folder, created 0700 when missing,
// opened without following a link, checked to belong to this user and narrowed to 0700.
std::expected<DirectoryHandle, std::error_code> openPrivateDirectory(const DirectoryHandle& parent,
                                                                     std::string_view name);

// Sets the item's permissions to 0700 (a symbolic link at the path is not followed: ELOOP).
std::expected<void, std::error_code> restrict(const std::filesystem::path& item);

// Narrows the folder and every folder below it, at any depth, to 0700. Files are left as they
// are, links are not followed, and what cannot be read or changed is skipped; a path that is
// missing or not a folder changes nothing. Never fails.
void restrictTree(const std::filesystem::path& directory);

// The mode a new file gets from the process's umask (0666 narrowed by it), for files that are
// private through their owner-only folder rather than through their own mode.
mode_t defaultFileMode();

// The per-user folder for temporary files: "corvane" inside $XDG_RUNTIME_DIR when that is an
// absolute path to a folder of this user that nobody else may enter; otherwise "corvane/tmp"
// inside $XDG_CACHE_HOME (default ~/.cache). Created owner-only and checked on every call;
// never the shared /tmp.
std::expected<std::filesystem::path, std::error_code> temporaryDirectory();

}  // namespace corvane::SecureFileSystem
