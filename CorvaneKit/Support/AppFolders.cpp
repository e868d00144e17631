/*
 * Finds the base folders from the environment and the home folder, and opens a folder as a
 * descriptor under one of two rules. open asks baseOf whether the path lies in an app folder; if
 * so, the base is opened normally and walkWithoutLinks goes down the rest one component at a time,
 * otherwise the system resolves the whole path. Failures travel as errno values in an error_code,
 * so errno must be read before another call can change it. The environment is read anew on each
 * call.
 */
#include "Support/AppFolders.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <string_view>

namespace corvane {

namespace {

namespace fs = std::filesystem;

// The data and config folders' name, the cache and runtime folders' name, and the app's
// identifier, which names the runtime folder of its notices.
constexpr std::array<std::string_view, 3> kAppFolderNames{"Corvane", "corvane", "app.tandrel.corvane"};
// O_DIRECTORY makes opening anything but a folder fail, and O_CLOEXEC keeps the descriptor out of
// programs started later.
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

std::unexpected<std::error_code> folderFailure(int error) {
    return std::unexpected(std::error_code(error, std::generic_category()));
}

// An empty or relative value counts as unset, so the caller's default applies.
std::optional<fs::path> absoluteVariable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] != '/') return std::nullopt;
    return fs::path(value);
}

// The components of an absolute, lexically normal path, without empty ones.
std::vector<std::string> componentsOf(const fs::path& path) {
    // "/home/a/" and "/home/a" both give {"home", "a"}: the root is left off, and the empty part
    // after a trailing slash is dropped.
    std::vector<std::string> parts;
    for (const fs::path& part : path.relative_path()) {
        std::string name = part.string();
        if (!name.empty() && name != ".") parts.push_back(std::move(name));
    }
    return parts;
}

// Works on the text alone, so ".." removes the name before it even where that name is a link:
// "/x/link/../b" becomes "/x/b".
fs::path normalAbsolute(const fs::path& path) {
    std::error_code ignored;
    return fs::absolute(path, ignored).lexically_normal();
}

// One step down without following a link: ELOOP for a link, ENOTDIR for anything else.
int enterWithoutLink(int parent, const char* name) {
    const int fd = ::openat(parent, name, kFolderFlags | O_NOFOLLOW);
    // With O_DIRECTORY and O_NOFOLLOW together, a link can be reported as ENOTDIR too, so a look
    // at the item itself tells the two apart. The caller reads the result from errno.
    if (fd < 0 && errno == ENOTDIR) {
        struct stat info {};
        errno = ::fstatat(parent, name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode) ? ELOOP : ENOTDIR;
    }
    return fd;
}

// Walks from `start` down `steps` without following a link, making what is missing.
std::expected<AppFolders::Folder, std::error_code> walkWithoutLinks(AppFolders::Folder start,
                                                                    const std::vector<std::string>& steps,
                                                                    std::optional<mode_t> create) {
    // Each step is resolved against the descriptor of the folder before it, so renaming a folder
    // already passed does not redirect the walk. Steps must be single names without "..".
    AppFolders::Folder current = std::move(start);
    for (const std::string& step : steps) {
        bool made = false;
        if (create) {
            // EEXIST is no failure yet: it also comes up for a link or a plain file, and entering
            // the step below decides about those.
            if (::mkdirat(current.fd(), step.c_str(), *create) == 0)
                made = true;
            else if (errno != EEXIST)
                return folderFailure(errno);
        }
        AppFolders::Folder next(enterWithoutLink(current.fd(), step.c_str()));
        if (next.fd() < 0) return folderFailure(errno);
        // mkdir narrows the mode by the umask; the caller's mode is meant exactly.
        if (made && ::fchmod(next.fd(), *create) != 0) return folderFailure(errno);
        // The move assignment closes the parent's descriptor, so a long path does not pile up open
        // ones.
        current = std::move(next);
    }
    return current;
}

// Makes every missing folder along a path of the person's choosing, as the system resolves it,
// each with exactly `mode`.
std::expected<void, std::error_code> makeFoldersAlong(const fs::path& path, mode_t mode) {
    fs::path current;
    for (const fs::path& part : path) {
        current /= part;
        // The root of an absolute path and the empty part after a trailing slash are nothing to
        // make.
        if (part.empty() || part == current.root_path()) continue;
        // Trying mkdir first shows whether this call made the folder; only then is its mode set,
        // past the umask.
        if (::mkdir(current.c_str(), mode) == 0) {
            if (::chmod(current.c_str(), mode) != 0) return folderFailure(errno);
            continue;
        }
        // Kept because stat may overwrite errno.
        const int error = errno;
        struct stat info {};
        // stat follows links, so a link to a folder is accepted here, unlike in walkWithoutLinks.
        // A dangling link ends as EEXIST.
        if (error == EEXIST && ::stat(current.c_str(), &info) == 0) {
            if (S_ISDIR(info.st_mode)) continue;
            return folderFailure(ENOTDIR);
        }
        return folderFailure(error);
    }
    return {};
}

}  // namespace

// Closes the folder held so far and takes over the other's. The self check matters: without it,
// assigning an object to itself would close its descriptor and lose it.
AppFolders::Folder& AppFolders::Folder::operator=(Folder&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

AppFolders::Folder::~Folder() {
    // -1 marks an empty or moved-from object, so each descriptor is closed by one owner.
    if (fd_ >= 0) ::close(fd_);
}

std::optional<fs::path> AppFolders::home() {
    if (auto home = absoluteVariable("HOME")) return home;
    // The entry's strings lie in this buffer, so the path is copied out before it goes. A lookup
    // can succeed with a null result, meaning no such user, and that gives nothing.
    std::vector<char> buffer(16384);
    struct passwd entry {};
    struct passwd* result = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result != nullptr &&
        result->pw_dir != nullptr && result->pw_dir[0] == '/')
        return fs::path(result->pw_dir);
    return std::nullopt;
}

std::vector<fs::path> AppFolders::bases() {
    std::vector<fs::path> found;
    const auto home = AppFolders::home();
    // A set variable works even without a home; with neither, the base is left out of the list.
    const auto add = [&](const char* variable, std::initializer_list<const char*> inHome) {
        if (auto set = absoluteVariable(variable)) {
            found.push_back(*set);
        } else if (home && inHome.size() > 0) {
            fs::path path = *home;
            for (const char* part : inHome) path /= part;
            found.push_back(path);
        }
    };
    add("XDG_DATA_HOME", {".local", "share"});
    add("XDG_CONFIG_HOME", {".config"});
    add("XDG_CACHE_HOME", {".cache"});
    add("XDG_STATE_HOME", {".local", "state"});
    // There is no default in the home folder for this one, and the empty list keeps the home
    // folder itself from becoming a base.
    add("XDG_RUNTIME_DIR", {});
    std::error_code ec;
    fs::path temporary = fs::temp_directory_path(ec);
    // Added in every case, so the list is never empty.
    found.push_back(ec ? fs::path("/tmp") : temporary);
    return found;
}

std::optional<fs::path> AppFolders::baseOf(const fs::path& path) {
    const std::vector<std::string> parts = componentsOf(normalAbsolute(path));
    for (const fs::path& base : bases()) {
        const std::vector<std::string> baseParts = componentsOf(normalAbsolute(base));
        // Whole components are compared, so "/home/a/.configs" is not inside "/home/a/.config".
        // The path must be longer than the base, which also keeps the index below in range.
        if (parts.size() <= baseParts.size() || !std::equal(baseParts.begin(), baseParts.end(), parts.begin())) continue;
        // For "/home/a/.config/corvane/x" and the base "/home/a/.config" this is part 3,
        // "corvane", and the base is returned; "/home/a/.config/other" does not match there.
        const std::string& next = parts[baseParts.size()];
        for (const std::string_view name : kAppFolderNames)
            if (next == name) return normalAbsolute(base);
    }
    return std::nullopt;
}

std::expected<AppFolders::Folder, std::error_code> AppFolders::open(const fs::path& folder, std::optional<mode_t> create) {
    if (folder.empty()) return folderFailure(ENOENT);
    // The choice is made on the text of the path, before anything is opened or made.
    const auto base = baseOf(folder);
    if (!base) {
        if (create) {
            if (auto made = makeFoldersAlong(folder, *create); !made) return std::unexpected(made.error());
        }
        Folder opened(::open(folder.c_str(), kFolderFlags));
        if (opened.fd() < 0) return folderFailure(errno);
        return opened;
    }
    // The base as the system resolves it, made like any place of the person's when missing;
    // the app's part below it never through a link.
    if (create) {
        if (auto made = makeFoldersAlong(*base, *create); !made) return std::unexpected(made.error());
    }
    // No O_NOFOLLOW here: links on the way to the base are allowed.
    Folder top(::open(base->c_str(), kFolderFlags));
    if (top.fd() < 0) return folderFailure(errno);
    const std::vector<std::string> parts = componentsOf(normalAbsolute(folder));
    // Both paths are normalised the same way, so the base's length is where the app's part starts:
    // with a base of 3 components, "/home/a/.config/corvane/x" leaves {"corvane", "x"}. baseOf
    // guarantees at least one step.
    const std::size_t baseLength = componentsOf(*base).size();
    return walkWithoutLinks(std::move(top), std::vector<std::string>(parts.begin() + std::ptrdiff_t(baseLength), parts.end()),
                            create);
}

}  // namespace corvane
