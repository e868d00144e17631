#include "Platform/SecureFileSystem.h"
#include "Support/AppFolders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

namespace corvane::SecureFileSystem {
namespace {

std::error_code lastError() { return {errno, std::generic_category()}; }
std::unexpected<std::error_code> failure(int code) {
    return std::unexpected(std::error_code(code, std::generic_category()));
}

constexpr int kDirectoryFlags = O_DIRECTORY | O_RDONLY | O_CLOEXEC;

// Opens the folder name inside parentFd without following a link at name. With O_DIRECTORY
// the system reports a link as "not a directory"; it is reported as ELOOP so callers can tell a
// planted link from a file.
int openDirectoryNoFollow(int parentFd, const char* name) {
    const int fd = ::openat(parentFd, name, kDirectoryFlags | O_NOFOLLOW);
    if (fd < 0 && errno == ENOTDIR) {
        struct stat st {};
        if (::fstatat(parentFd, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode))
            errno = ELOOP;
        else
            errno = ENOTDIR;
    }
    return fd;
}

// Checks that the open folder is a folder of this user and narrows it to 0700.
std::expected<void, std::error_code> secure(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return std::unexpected(lastError());
    if (!S_ISDIR(st.st_mode)) return failure(ENOTDIR);
    if (st.st_uid != ::geteuid()) return failure(EPERM);
    if ((st.st_mode & 07777) != directoryPermissions && ::fchmod(fd, directoryPermissions) != 0)
        return std::unexpected(lastError());
    return {};
}

// Opens the folder at path, creating every missing component with 0700, as AppFolders::open
// reaches it: in the app's folders nothing on the way is a link; elsewhere components that
// already existed are followed as the system resolves them (they are the caller's choice of
// location). With secureLast the folder itself is never a followed link, must belong to this
// user and is narrowed to 0700.
std::expected<DirectoryHandle, std::error_code> openCreating(const std::filesystem::path& path,
                                                             bool secureLast);

std::optional<std::filesystem::path> absoluteEnvironmentPath(const char* variable) {
    const char* value = std::getenv(variable);
    if (value == nullptr || value[0] != '/') return std::nullopt;
    return std::filesystem::path(value);
}

}  // namespace

namespace {

std::expected<DirectoryHandle, std::error_code> openCreating(const std::filesystem::path& path, bool secureLast) {
    if (path.empty()) return failure(ENOENT);
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(path, ec).lexically_normal();
    if (ec) return std::unexpected(ec);
    const std::filesystem::path named = absolute.has_filename() ? absolute : absolute.parent_path();
    if (!secureLast || !named.has_relative_path()) {
        auto opened = AppFolders::open(named, directoryPermissions);
        if (!opened) return std::unexpected(opened.error());
        return DirectoryHandle(std::move(*opened));
    }
    auto parent = AppFolders::open(named.parent_path(), directoryPermissions);
    if (!parent) return std::unexpected(parent.error());
    return openPrivateDirectory(DirectoryHandle(std::move(*parent)), named.filename().string());
}

}  // namespace

std::expected<void, std::error_code> createPrivateDirectory(const std::filesystem::path& directory) {
    auto handle = openCreating(directory, true);
    if (!handle) return std::unexpected(handle.error());
    return {};
}

std::expected<DirectoryHandle, std::error_code> openPrivateDirectory(const std::filesystem::path& directory) {
    return openCreating(directory, true);
}

std::expected<DirectoryHandle, std::error_code> openPrivateDirectory(const DirectoryHandle& parent,
                                                                     std::string_view name) {
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos)
        return failure(EINVAL);
    const std::string component(name);
    if (::mkdirat(parent.fd(), component.c_str(), directoryPermissions) != 0 && errno != EEXIST)
        return std::unexpected(lastError());
    DirectoryHandle handle(openDirectoryNoFollow(parent.fd(), component.c_str()));
    if (handle.fd() < 0) return std::unexpected(lastError());
    if (auto ok = secure(handle.fd()); !ok) return std::unexpected(ok.error());
    return handle;
}

std::expected<void, std::error_code> restrict(const std::filesystem::path& item) {
    const int fd = ::open(item.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
        const int result = ::fchmod(fd, directoryPermissions);
        const std::error_code error = result == 0 ? std::error_code() : lastError();
        ::close(fd);
        if (result != 0) return std::unexpected(error);
        return {};
    }
    if (errno != EACCES) return std::unexpected(lastError());
    // An item we may not read (a file of mode 0200, say): change it by name, still without
    // following a link.
    if (::fchmodat(AT_FDCWD, item.c_str(), directoryPermissions, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == EOPNOTSUPP) return failure(ELOOP);
        return std::unexpected(lastError());
    }
    return {};
}

void restrictTree(const std::filesystem::path& directory) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(fs::symlink_status(directory, ec))) return;
    (void)restrict(directory);
    // Links to folders are not entered; a folder that cannot be read is stepped over.
    fs::recursive_directory_iterator walk(directory, fs::directory_options::skip_permission_denied, ec);
    if (ec) return;
    for (const fs::recursive_directory_iterator end; walk != end; walk.increment(ec)) {
        if (ec) break;
        std::error_code statusError;
        const fs::file_status status = walk->symlink_status(statusError);
        if (statusError) continue;
        if (fs::is_directory(status)) (void)restrict(walk->path());
    }
}

mode_t defaultFileMode() {
    // umask() can only be read by setting it, which races with other threads; the kernel shows
    // it in /proc instead.
    mode_t mask = 022;
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("Umask:", 0) != 0) continue;
        try {
            mask = static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8)) & 0777;
        } catch (...) {
        }
        break;
    }
    return static_cast<mode_t>(0666 & ~mask);
}

std::expected<std::filesystem::path, std::error_code> temporaryDirectory() {
    // $XDG_RUNTIME_DIR is meant to be the user's own 0700 folder; anything else is not used.
    if (auto runtime = absoluteEnvironmentPath("XDG_RUNTIME_DIR")) {
        DirectoryHandle base(::open(runtime->c_str(), kDirectoryFlags));
        struct stat st {};
        if (base.fd() >= 0 && ::fstat(base.fd(), &st) == 0 && S_ISDIR(st.st_mode) &&
            st.st_uid == ::geteuid() && (st.st_mode & 077) == 0) {
            auto folder = openPrivateDirectory(base, "corvane");
            if (!folder) return std::unexpected(folder.error());
            return *runtime / "corvane";
        }
    }
    // Without a usable runtime folder: the user's cache folder, never the shared /tmp.
    std::filesystem::path cache;
    if (auto xdgCache = absoluteEnvironmentPath("XDG_CACHE_HOME"))
        cache = *xdgCache;
    else if (auto home = AppFolders::home())
        cache = *home / ".cache";
    else
        return failure(ENOENT);
    auto base = openCreating(cache, false);
    if (!base) return std::unexpected(base.error());
    auto corvane = openPrivateDirectory(*base, "corvane");
    if (!corvane) return std::unexpected(corvane.error());
    auto tmp = openPrivateDirectory(*corvane, "tmp");
    if (!tmp) return std::unexpected(tmp.error());
    return cache / "corvane" / "tmp";
}

}  // namespace corvane::SecureFileSystem
