#include "Trust/SecureTempFile.h"
#include "Support/WriteAll.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "MIME/AttachmentSafety.h"
#include "Platform/SecureFileSystem.h"

namespace corvane::SecureTempFile {
namespace {

constexpr int kMaxAttempts = 200;

// The name of attempt n: the clean name itself, then "base n.ext" (or "base n" without an
// extension). The extension is what follows the last full stop.
std::string candidate(std::string_view name, int attempt) {
    if (attempt == 1) return std::string(name);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0)
        return std::string(name) + " " + std::to_string(attempt);
    return std::string(name.substr(0, dot)) + " " + std::to_string(attempt) + "." + std::string(name.substr(dot + 1));
}

Date modificationDate(const struct stat& st) {
    const auto since = std::chrono::seconds(st.st_mtim.tv_sec) + std::chrono::nanoseconds(st.st_mtim.tv_nsec);
    return Date(std::chrono::duration_cast<Date::duration>(since));
}

}  // namespace

std::string WriteError::message() const {
    if (const auto* cannot = std::get_if<CannotCreate>(&value))
        return "Corvane couldn't create a temporary file (" + std::string(std::strerror(cannot->errorNumber)) + ").";
    return "Corvane couldn't write the whole temporary file.";
}

std::string message(const WriteFailure& failure) {
    if (const auto* own = std::get_if<WriteError>(&failure)) return own->message();
    return std::get<std::error_code>(failure).message();
}

std::expected<std::filesystem::path, std::error_code> attachmentsDirectory() {
    auto base = SecureFileSystem::temporaryDirectory();
    if (!base) return std::unexpected(base.error());
    return *base / attachmentsFolderName;
}

std::expected<std::filesystem::path, WriteFailure> write(std::string_view data, std::string_view fileName,
                                                         const std::filesystem::path& folder) {
    // The files are created through the open folder, so nothing can be swapped in above them.
    auto directory = SecureFileSystem::openPrivateDirectory(folder);
    if (!directory) return std::unexpected(WriteFailure(directory.error()));

    const std::string name = AttachmentSafety::sanitizedFilename(fileName);
    for (int attempt = 1; attempt <= kMaxAttempts; ++attempt) {
        const std::string candidateName = candidate(name, attempt);
        const int fd = ::openat(directory->fd(), candidateName.c_str(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, fileMode);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return std::unexpected(WriteFailure(WriteError{WriteError::CannotCreate{errno}}));
        }
        // The creation mode passed the process's umask; the file's own mode does not.
        (void)::fchmod(fd, fileMode);
        if (writeAll(fd, data) != 0) {
            ::unlinkat(directory->fd(), candidateName.c_str(), 0);
            ::close(fd);
            return std::unexpected(WriteFailure(WriteError{WriteError::ShortWrite{}}));
        }
        ::close(fd);
        return folder / candidateName;
    }
    return std::unexpected(WriteFailure(WriteError{WriteError::CannotCreate{EEXIST}}));
}

std::size_t removeExpired(const std::filesystem::path& folder, Date now, std::chrono::duration<double> maxAge) {
    namespace fs = std::filesystem;
    // One folder is read at a time, its subfolders kept for later, so no depth of nesting holds
    // more than one folder open. A folder below the swept one that can't be opened or read to its
    // end is passed over and the sweep goes on. Links are not followed into: a link is an item to
    // remove, never a way out of the folder.
    std::size_t removed = 0;
    std::vector<fs::path> directories;
    std::vector<fs::path> pending{folder};
    while (!pending.empty()) {
        const fs::path current = std::move(pending.back());
        pending.pop_back();
        std::error_code ec;
        fs::directory_iterator entries(current, fs::directory_options::skip_permission_denied, ec);
        if (ec) {
            if (current == folder) return 0;
            continue;
        }
        const std::size_t firstSubfolder = pending.size();
        for (const fs::directory_iterator end; !ec && entries != end; entries.increment(ec)) {
            const fs::path& item = entries->path();
            struct stat st {};
            if (::lstat(item.c_str(), &st) != 0) continue;
            bool remove = false;
            if (S_ISDIR(st.st_mode)) {
                directories.push_back(item);
                pending.push_back(item);
            } else if (S_ISLNK(st.st_mode)) {
                remove = true;
            } else if (S_ISREG(st.st_mode)) {
                remove = now - modificationDate(st) > maxAge;
            }
            if (remove && ::unlink(item.c_str()) == 0) ++removed;
        }
        // Depth first, subfolders in the order they were met.
        std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(firstSubfolder), pending.end());
    }

    // Deepest first, so a chain of empty folders goes in one sweep.
    std::stable_sort(directories.begin(), directories.end(),
                     [](const fs::path& a, const fs::path& b) { return a.native().size() > b.native().size(); });
    for (const fs::path& directory : directories) {
        std::error_code listError;
        const bool empty = fs::is_empty(directory, listError);
        if (!listError && empty) ::rmdir(directory.c_str());
    }
    return removed;
}

}  // namespace corvane::SecureTempFile
