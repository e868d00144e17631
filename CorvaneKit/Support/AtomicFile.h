#pragma once
// Files that are replaced whole or not at all: the new contents go to a temporary file beside
// the target, are flushed to disk, and are renamed over the target, so a reader (or a crash)
// sees either the old file or the new one, never a part.
#include <sys/types.h>

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace corvane {

class AtomicFile {
public:
    using Result = std::expected<void, std::string>;

    // Writes `contents` to `path` with exactly `mode` (the process umask does not narrow it):
    // a temporary ".<name>.tmp-<random>" is created in the same folder (O_CREAT | O_EXCL |
    // O_NOFOLLOW, so nothing that already stands at that name, a symbolic link included, is
    // followed or reused), written in full, synced, renamed over `path`, and the folder is synced.
    // A symbolic link at `path` is replaced by the file, not written through.
    // On any failure before the rename the temporary file is removed and the old file stays as it
    // was. The error text names the file and the system's reason ("No space left on device").
    static Result write(const std::filesystem::path& path, std::string_view contents, mode_t mode = 0600);

    // Creates `path` and every missing folder above it, each with exactly `mode`; folders that
    // already exist keep their mode. Fails when a part of the path exists and is not a folder.
    static Result createFolders(const std::filesystem::path& path, mode_t mode = 0700);
};

}  // namespace corvane
