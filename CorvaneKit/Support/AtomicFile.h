#pragma once
// Files that are replaced whole or not at all: the new contents go to a temporary file beside
// the target, are flushed to disk, and are renamed over the target, so a reader (or a crash)
// sees either the old file or the new one, never a part.
#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

#include "Support/Date.h"

namespace corvane {

class AtomicFile {
public:
    using Result = std::expected<void, std::string>;

    // Writes `contents` to `path` with exactly `mode` (the process umask does not narrow it):
    // a temporary ".<name>.tmp-<random>" is created in the same folder (O_CREAT | O_EXCL |
    // O_NOFOLLOW, so nothing that already stands at that name, a symbolic link included, is
    // followed or reused), written in full, synced, renamed over `path`, and the folder is synced.
    // A symbolic link at `path` is replaced by the file, not written through; in the app's
    // folders none on the way to it is followed either (AppFolders::open).
    // On any failure before the rename the temporary file is removed and the old file stays as it
    // was. The error text names the file and the system's reason ("No space left on device").
    static Result write(const std::filesystem::path& path, std::string_view contents, mode_t mode = 0600);
    // The same within a folder already open (a descriptor), for writers that reached it without
    // following links; `name` is one path component. Errors name `shownAs` when given.
    static Result writeAt(int folder, std::string_view name, std::string_view contents, mode_t mode = 0600,
                          const std::filesystem::path& shownAs = {});

    // Creates `path` and every missing folder above it, each with exactly `mode`; folders that
    // already exist keep their mode. Fails when a part of the path exists and is not a folder.
    // In the app's folders none of them is reached through a link (AppFolders::open).
    static Result createFolders(const std::filesystem::path& path, mode_t mode = 0700);

    // Whether `name` has the form of write()'s temporary files: ".", the target's name, ".tmp-"
    // and 16 hexadecimal digits.
    static bool isTemporaryName(std::string_view name);

    // A write that is killed before its rename leaves its temporary file behind for good. This
    // removes, in `folder` and every folder below it, the regular files of the temporary naming
    // last modified more than `olderThan` before `now` (a write still running keeps its file
    // fresher than that). Symbolic links are neither followed nor removed; nothing else is
    // touched. Returns how many files were removed.
    static constexpr std::chrono::minutes kStaleTemporaryAge{10};
    static std::size_t removeStaleTemporaries(const std::filesystem::path& folder, Date now,
                                              std::chrono::seconds olderThan = kStaleTemporaryAge);
};

}  // namespace corvane
