/*
 * Picks the first unused name of a numbered family and claims it, relying on the claim and not on
 * the look beforehand. first() only looks; take() repeats first() and the claim while the claim
 * fails with EEXIST; moveAside() is take() with a no-replace rename as the claim.
 */
#include "Support/FreeFileName.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>

namespace corvane::FreeFileName {

namespace fs = std::filesystem;

namespace {

// A name taken by another writer between choosing and claiming gives the next free one; a few
// such clashes in a row are given up on.
constexpr int kClashRetries = 8;

bool somethingAt(const fs::path& path) {
    // lstat and not stat: a dangling link counts as something, where stat would follow it and find
    // nothing.
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

bool isFree(const fs::path& name, std::initializer_list<std::string_view> companions) {
    if (somethingAt(name)) return false;
    for (const std::string_view suffix : companions) {
        if (somethingAt(fs::path(name.native() + std::string(suffix)))) return false;
    }
    return true;
}

}  // namespace

fs::path first(const Candidate& candidate, std::initializer_list<std::string_view> companions) {
    fs::path name = candidate(1);
    // With "a" and "a-2" present this tries 1, 2 and 3 and returns "a-3". The loop has no upper
    // limit, so the candidate function must give a new name for each k.
    for (int k = 2; !isFree(name, companions); ++k) name = candidate(k);
    return name;
}

std::expected<fs::path, std::error_code> take(const Candidate& candidate, const Claim& claim,
                                              std::initializer_list<std::string_view> companions) {
    // Starts as file_exists so that the loop is entered; any other error from the claim ends it at
    // once.
    std::error_code error = std::make_error_code(std::errc::file_exists);
    for (int attempt = 0; attempt < kClashRetries && error == std::errc::file_exists; ++attempt) {
        const fs::path name = first(candidate, companions);
        error = claim(name);
        if (!error) return name;
    }
    return std::unexpected(error);
}

std::error_code renameWithoutReplacing(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return {};
    // Saved first, since somethingAt() makes a system call that may overwrite errno.
    int error = errno;
    if (error == EINVAL || error == ENOSYS) {
        // A file system without the no-replace flag: the name was free a moment ago.
        if (somethingAt(to)) return std::error_code(EEXIST, std::generic_category());
        if (::rename(from.c_str(), to.c_str()) == 0) return {};
        error = errno;
    }
    return std::error_code(error, std::generic_category());
}

std::expected<fs::path, std::error_code> moveAside(const fs::path& from, const Candidate& candidate,
                                                   std::initializer_list<std::string_view> companions) {
    return take(
        candidate, [&from](const fs::path& to) { return renameWithoutReplacing(from, to); }, companions);
}

}  // namespace corvane::FreeFileName
