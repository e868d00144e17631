#pragma once
// Where the app's MCP socket lives. The app (which listens) and the corvane-mcp bridge (which
// connects, and links none of the library) must agree on this path to the byte, so the rule
// exists once, here, header-only and on the C library alone: the bridge includes this file
// by path.
//
// The socket lives in the user's runtime folder, "corvane" inside $XDG_RUNTIME_DIR; AI apps
// often start their MCP servers with a pared-down environment without XDG_RUNTIME_DIR (the
// reference MCP SDK passes on only HOME, LOGNAME, PATH, SHELL, TERM and USER), so an unset
// variable means the usual /run/user/<uid>. When the runtime folder is unusable (not an
// absolute path, missing, not the user's own, open to others, or its "corvane" entry is not the
// user's own folder), the socket goes to the support folder $XDG_DATA_HOME/Corvane (default
// ~/.local/share/Corvane). Deciding changes nothing on disk; the app creates the folder.
#include <pwd.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::MCPSocketPath {

inline constexpr std::string_view fileName = "mcp.sock";

// A unix socket address holds the path with a terminating zero in 104 bytes on every platform
// Corvane has shipped on, so both sides refuse longer paths rather than one side truncating.
inline constexpr std::size_t maximumPathBytes = 103;

inline bool fitsSocketAddress(std::string_view path) { return path.size() <= maximumPathBytes; }

// What the decision reads, gathered once so that tests can pass their own.
struct Inputs {
    std::optional<std::string> runtimeDirectory;  // $XDG_RUNTIME_DIR as set
    std::optional<std::string> dataHome;          // $XDG_DATA_HOME as set
    std::optional<std::string> home;              // $HOME, else the password entry's home
    uid_t uid = 0;
    std::string defaultRuntimeDirectory;  // "/run/user/<uid>"
};

enum class Place { runtime, support };

struct Location {
    Place place = Place::runtime;
    std::string folder;  // the folder holding the socket
    std::string socketPath() const { return folder + "/" + std::string(fileName); }
};

namespace detail {

inline bool isAbsolute(const std::optional<std::string>& path) {
    return path && !path->empty() && path->front() == '/';
}

// The runtime folder itself: a real folder of this user that nobody else may enter.
inline bool isPrivateFolder(const std::string& path, uid_t uid) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == uid &&
           (st.st_mode & 077) == 0;
}

// Our folder inside it: missing (the app makes it), or a folder of this user and not a link.
// Its mode is not part of the decision: the app narrows it to 0700 on every start, and a
// decision that moved with it would send the two sides to different places.
inline bool isUsableOwnFolder(const std::string& path, uid_t uid) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT;
    return S_ISDIR(st.st_mode) && st.st_uid == uid;
}

}  // namespace detail

inline Inputs environmentInputs() {
    auto variable = [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        if (value == nullptr) return std::nullopt;
        return std::string(value);
    };
    Inputs inputs;
    inputs.uid = ::geteuid();
    inputs.runtimeDirectory = variable("XDG_RUNTIME_DIR");
    inputs.dataHome = variable("XDG_DATA_HOME");
    inputs.home = variable("HOME");
    if (!detail::isAbsolute(inputs.home)) {
        inputs.home.reset();
        std::vector<char> buffer(16384);
        struct passwd entry {};
        struct passwd* result = nullptr;
        if (::getpwuid_r(inputs.uid, &entry, buffer.data(), buffer.size(), &result) == 0 &&
            result != nullptr && result->pw_dir != nullptr && result->pw_dir[0] == '/')
            inputs.home = std::string(result->pw_dir);
    }
    inputs.defaultRuntimeDirectory = "/run/user/" + std::to_string(inputs.uid);
    return inputs;
}

// The socket's folder, or nothing when neither place can be named (no runtime folder and no
// home folder): then nobody listens and nobody connects.
inline std::optional<Location> locate(const Inputs& inputs) {
    // An empty XDG_RUNTIME_DIR counts as unset; any other relative value makes it unusable.
    const bool runtimeSet = inputs.runtimeDirectory && !inputs.runtimeDirectory->empty();
    const std::string runtime = runtimeSet ? *inputs.runtimeDirectory : inputs.defaultRuntimeDirectory;
    if (!runtime.empty() && runtime.front() == '/' && detail::isPrivateFolder(runtime, inputs.uid)) {
        std::string folder = runtime;
        if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
        folder += "/corvane";
        if (detail::isUsableOwnFolder(folder, inputs.uid)) return Location{Place::runtime, folder};
    }
    std::string data;
    if (detail::isAbsolute(inputs.dataHome))
        data = *inputs.dataHome;
    else if (detail::isAbsolute(inputs.home))
        data = *inputs.home + "/.local/share";
    else
        return std::nullopt;
    if (data.size() > 1 && data.back() == '/') data.pop_back();
    return Location{Place::support, data + "/Corvane"};
}

// The path both sides use, or an empty text when there is none.
inline std::string socketPath() {
    auto location = locate(environmentInputs());
    return location ? location->socketPath() : std::string();
}

}  // namespace corvane::MCPSocketPath
