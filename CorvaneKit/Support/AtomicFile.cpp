#include "Support/AtomicFile.h"
#include "Support/WriteAll.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <vector>

#include "Support/AppFolders.h"
#include "Support/Uuid.h"

namespace corvane {

namespace {

namespace fs = std::filesystem;

std::unexpected<std::string> failure(std::string_view what, const fs::path& path, int error) {
    return std::unexpected(fmt::format("{} \"{}\": {}", what, path.string(),
                                       std::error_code(error, std::generic_category()).message()));
}

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // Closes now and reports close's own failure (it can carry a deferred write error).
    int close() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result;
    }
    void reset() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

constexpr std::string_view kTemporaryMark = ".tmp-";
constexpr std::size_t kTemporaryDigits = 16;

std::string temporaryName(const std::string& name) {
    std::string random = Uuid::random().string();
    random.erase(std::remove(random.begin(), random.end(), '-'), random.end());
    // Stay within the 255-byte name limit whatever the target's name.
    return "." + name.substr(0, 200) + std::string(kTemporaryMark) + random.substr(0, kTemporaryDigits);
}

// Deep enough for any folder tree of ours; a deeper one is left as it is.
constexpr int kSweepDepth = 32;

// Sweeps the open folder `fd` (taken over and closed) and the folders below it.
std::size_t sweepTemporaries(int fd, Date now, std::chrono::seconds olderThan, int depth) {
    DIR* folder = ::fdopendir(fd);
    if (folder == nullptr) {
        ::close(fd);
        return 0;
    }
    std::size_t removed = 0;
    std::vector<std::string> below;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        // The entry's type and name pass over the many ordinary files (a body cache holds a
        // hundred thousand) without stating each; only a possible temporary is stated.
        if (entry->d_type == DT_DIR) {
            below.emplace_back(name);
            continue;
        }
        if (entry->d_type != DT_UNKNOWN && entry->d_type != DT_REG) continue;
        if (entry->d_type == DT_REG && !AtomicFile::isTemporaryName(name)) continue;
        struct stat info {};
        if (::fstatat(::dirfd(folder), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISDIR(info.st_mode)) {
            below.emplace_back(name);
            continue;
        }
        if (!S_ISREG(info.st_mode) || !AtomicFile::isTemporaryName(name)) continue;
        const Date modified{std::chrono::duration_cast<Date::duration>(std::chrono::seconds(info.st_mtim.tv_sec) +
                                                                       std::chrono::nanoseconds(info.st_mtim.tv_nsec))};
        if (now - modified <= olderThan) continue;
        if (::unlinkat(::dirfd(folder), entry->d_name, 0) == 0) ++removed;
    }
    if (depth < kSweepDepth) {
        for (const std::string& name : below) {
            // O_NOFOLLOW: a folder swapped for a link since the listing is not entered.
            const int sub = ::openat(::dirfd(folder), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (sub >= 0) removed += sweepTemporaries(sub, now, olderThan, depth + 1);
        }
    }
    ::closedir(folder);
    return removed;
}

}  // namespace

AtomicFile::Result AtomicFile::write(const fs::path& path, std::string_view contents, mode_t mode) {
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    const std::string name = path.filename().string();
    if (name.empty() || name == "." || name == "..") return failure("cannot write", path, EISDIR);

    // Everything below happens relative to this one folder, even if its path changes meanwhile.
    const auto dir = AppFolders::open(folder);
    if (!dir) return failure("cannot open the folder", folder, dir.error().value());
    return writeAt(dir->fd(), name, contents, mode, path);
}

AtomicFile::Result AtomicFile::writeAt(int folder, std::string_view fileName, std::string_view contents, mode_t mode,
                                       const fs::path& shownAs) {
    const std::string name(fileName);
    const fs::path path = shownAs.empty() ? fs::path(name) : shownAs;
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
        return failure("cannot write", path, EISDIR);
    const fs::path shownFolder = path.has_parent_path() ? path.parent_path() : fs::path(".");

    // A clash with an existing name (however unlikely with 64 random bits) just picks another.
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
        temporary = temporaryName(name);
        fd = ::openat(folder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd < 0 && errno != EEXIST) return failure("cannot create a temporary file in", shownFolder, errno);
    }
    if (fd < 0) return failure("cannot create a temporary file in", shownFolder, EEXIST);
    Descriptor file(fd);

    const auto abandon = [&](std::string_view what, int error) {
        file.reset();
        ::unlinkat(folder, temporary.c_str(), 0);
        return failure(what, path, error);
    };

    if (::fchmod(file.get(), mode) != 0) return abandon("cannot set the mode of", errno);
    if (const int error = writeAll(file.get(), contents); error != 0) return abandon("cannot write", error);
    if (::fsync(file.get()) != 0) return abandon("cannot sync", errno);
    if (file.close() != 0) return abandon("cannot write", errno);
    if (::renameat(folder, temporary.c_str(), folder, name.c_str()) != 0) return abandon("cannot replace", errno);
    // The rename is only durable once the folder is; some file systems cannot sync a folder
    // (EINVAL), which is no failure of ours.
    if (::fsync(folder) != 0 && errno != EINVAL) return failure("wrote but cannot sync the folder of", path, errno);
    return {};
}

AtomicFile::Result AtomicFile::createFolders(const fs::path& path, mode_t mode) {
    if (auto made = AppFolders::open(path, mode); !made) return failure("cannot create the folder", path, made.error().value());
    return {};
}

bool AtomicFile::isTemporaryName(std::string_view name) {
    const std::size_t suffix = kTemporaryMark.size() + kTemporaryDigits;
    // ".", at least one byte of the target's name, the mark and the digits.
    if (name.size() < 2 + suffix || name.front() != '.') return false;
    if (name.substr(name.size() - suffix, kTemporaryMark.size()) != kTemporaryMark) return false;
    return std::all_of(name.end() - kTemporaryDigits, name.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
    });
}

std::size_t AtomicFile::removeStaleTemporaries(const fs::path& folder, Date now, std::chrono::seconds olderThan) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return 0;
    return sweepTemporaries(fd, now, olderThan, 0);
}

}  // namespace corvane
