/*
 * Keeps cache folders private to their owner and marks them with a tag file that backup tools
 * recognise. Marking first looks for a valid tag and writes one only when none is found, so
 * repeated calls leave a good tag alone. Links are not followed when folders are tested, tags
 * opened or files narrowed.
 */
#include "Accounts/AtRestProtection.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <system_error>

#include "Platform/SecureFileSystem.h"
#include "Support/AtomicFile.h"

namespace corvane::AtRestProtection {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTagName = "CACHEDIR.TAG";
// The tag is recognised by this first line.
constexpr std::string_view kSignature = "Signature: 8a477f597d28d172789f06886806bc55";
// Must begin with exactly kSignature; otherwise isExcludedFromBackup() wouldn't recognise the tags
// written here and each call would write them again.
constexpr std::string_view kTagContents =
    "Signature: 8a477f597d28d172789f06886806bc55\n"
    "# This file is a cache directory tag created by Corvane.\n"
    "# For information about cache directory tags, see https://bford.info/cachedir/\n";

// Looks at the item itself, so a link to a folder is not a folder here and no tag is written
// through it.
bool isFolder(const fs::path& item, std::error_code& ec) { return fs::is_directory(fs::symlink_status(item, ec)); }

}  // namespace

bool shouldExcludeFromBackup(std::string_view folder) {
    return std::find(std::begin(cacheFolderNames), std::end(cacheFolderNames), folder) != std::end(cacheFolderNames);
}

bool excludeFromBackup(const fs::path& item) {
    std::error_code ec;
    if (!isFolder(item, ec)) return false;
    // A tag that can't be read is treated like a missing one, and writing it is tried anyway.
    if (isExcludedFromBackup(item).value_or(false)) return true;
    return AtomicFile::write(item / kTagName, kTagContents, 0600).has_value();
}

std::optional<bool> isExcludedFromBackup(const fs::path& item) {
    std::error_code ec;
    const bool folder = isFolder(item, ec);
    if (ec) return std::nullopt;
    if (!folder) return false;
    const int fd = ::open((item / kTagName).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        // Only a missing tag is a definite no. Other failures, such as denied permission or a tag
        // that is a link, leave the answer unknown.
        if (errno == ENOENT) return false;
        return std::nullopt;
    }
    std::string head(kSignature.size(), '\0');
    std::size_t got = 0;
    // One read may return fewer bytes than asked for or be interrupted by a signal, hence the
    // loop. A 20-byte file ends it with got at 20 instead of 43, and the result is false.
    while (got < head.size()) {
        const ssize_t n = ::read(fd, head.data() + got, head.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return got == head.size() && head == kSignature;
}

void hardenCacheRoot(const fs::path& folder) {
    (void)SecureFileSystem::createPrivateDirectory(folder);
    // Comes after the folder is created, since both narrowing and tagging need it to exist.
    SecureFileSystem::restrictTree(folder);
    (void)excludeFromBackup(folder);
}

std::int64_t tightenFiles(const fs::path& folder) {
    std::error_code ec;
    fs::recursive_directory_iterator walk(folder, fs::directory_options::skip_permission_denied, ec);
    if (ec) return 0;
    std::int64_t count = 0;
    for (const fs::recursive_directory_iterator end; walk != end; walk.increment(ec)) {
        if (ec) break;
        struct stat st {};
        if (::lstat(walk->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        // Tests the group and other bits only: 0644 leaves 044 and is changed to 0600, whereas
        // 0700 leaves 0 and keeps its execute bit.
        if ((st.st_mode & 077) == 0) continue;
        // Through a descriptor opened without following a link, so that a link swapped in since
        // the check is not followed; a file we may not read is changed by name, still not followed.
        const int fd = ::open(walk->path().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            ::fchmod(fd, 0600);
            ::close(fd);
        } else {
            ::fchmodat(AT_FDCWD, walk->path().c_str(), 0600, AT_SYMLINK_NOFOLLOW);
        }
        ++count;
    }
    return count;
}

}  // namespace corvane::AtRestProtection
