#pragma once
// Private temporary files for message parts that must exist as ordinary files (previews, for
// one): a writer that puts one piece of data into a new owner-only file in a private folder,
// never replacing or following anything already there, and a sweep that removes what has
// outlived a maximum age. Folders are made through SecureFileSystem, the one rule for them.
#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <variant>

#include "Support/Date.h"

namespace corvane::SecureTempFile {

// Owner read and write, nothing for anybody else; every file the writer creates has it.
inline constexpr mode_t fileMode = 0600;
// The age beyond which the app's hourly sweep removes files: six hours.
inline constexpr std::chrono::seconds defaultMaxAge{21600};
// The folder, inside the per-user temporary folder, that attachment previews keep copies in.
inline constexpr std::string_view attachmentsFolderName = "Corvane Attachments";

// The writer's own failures.
struct WriteError {
    // No candidate name could be opened: the system's error number (EEXIST when 200 names were
    // all taken).
    struct CannotCreate {
        std::int32_t errorNumber;
        friend bool operator==(const CannotCreate&, const CannotCreate&) = default;
    };
    // A write call wrote nothing or failed; the partial file is gone.
    struct ShortWrite {
        friend bool operator==(const ShortWrite&, const ShortWrite&) = default;
    };
    std::variant<CannotCreate, ShortWrite> value;

    // "Corvane couldn't create a temporary file (<strerror>)." or "Corvane couldn't write the
    // whole temporary file."
    std::string message() const;

    friend bool operator==(const WriteError&, const WriteError&) = default;
};

// What write() reports: its own error, or the file system's error unchanged when the folder
// could not be made private.
using WriteFailure = std::variant<WriteError, std::error_code>;

// The user-facing text of either.
std::string message(const WriteFailure& failure);

// "Corvane Attachments" in SecureFileSystem::temporaryDirectory() (the folder itself is made
// by the writer, not here).
std::expected<std::filesystem::path, std::error_code> attachmentsDirectory();

// Writes the data to a new file in the folder (created with its parents, owner-only) and
// returns its path. The name is the requested one cleaned to a safe single file name; when
// that exists, "base 2.ext", "base 3.ext" ... "base 200.ext" are tried. Opening never follows
// a link and never replaces anything (a link at a name, even a dangling one, counts as taken).
std::expected<std::filesystem::path, WriteFailure> write(std::string_view data, std::string_view fileName,
                                                         const std::filesystem::path& folder);

// Removes, at any depth below the folder, every symbolic link and every regular file older than
// maxAge (strictly) at `now` by its modification time, then every folder left empty, deepest
// first; the folder itself stays. The number of files and links removed; every failure inside
// (an item or a folder below that can't be read) is skipped and the sweep goes on, and a folder
// that is missing or unreadable gives 0.
std::size_t removeExpired(const std::filesystem::path& folder, Date now,
                          std::chrono::duration<double> maxAge = defaultMaxAge);

}  // namespace corvane::SecureTempFile
