#pragma once
// The app's own folders and the one way to reach a folder for writing in them. The app, the
// helper and the widgets keep their files in a folder named after the app inside the person's
// base folders (data, config, cache, state, runtime). A base folder is the person's choice of
// place and may be reached through links they made; from the app's folder down, nothing is a
// link: a link planted in place of one of its folders would take the writes somewhere else.
#include <sys/types.h>

#include <expected>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

namespace corvane {

class AppFolders {
public:
    // An open folder (a descriptor), closed when the object goes away. Work inside it through
    // the *at() calls, so that nothing on its path can be swapped in between.
    class Folder {
    public:
        Folder() = default;
        explicit Folder(int fd) : fd_(fd) {}
        Folder(Folder&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
        Folder& operator=(Folder&& other) noexcept;
        Folder(const Folder&) = delete;
        Folder& operator=(const Folder&) = delete;
        ~Folder();
        int fd() const { return fd_; }

    private:
        int fd_ = -1;
    };

    // The person's home folder: $HOME when it is an absolute path, else the one the system
    // keeps for this user.
    static std::optional<std::filesystem::path> home();

    // The base folders in force now: $XDG_DATA_HOME, $XDG_CONFIG_HOME, $XDG_CACHE_HOME,
    // $XDG_STATE_HOME and $XDG_RUNTIME_DIR where set to an absolute path, else their defaults in
    // the home folder; and the temporary folder, the app's last resort without a home.
    static std::vector<std::filesystem::path> bases();

    // The base that `path` lies in the app's folder of ("Corvane", "corvane" or the app's
    // identifier inside the base, or below it), lexically; nothing for any other path.
    static std::optional<std::filesystem::path> baseOf(const std::filesystem::path& path);

    // Opens the folder for writing in it. In the app's folders the base is opened as the system
    // resolves it and every step from the app's folder down is entered without following a link
    // (ELOOP where one stands); elsewhere, a place the person chose, the folder is opened as the
    // system resolves it. With `create`, each missing folder on the way is made with exactly that
    // mode (folders that exist keep theirs); ENOTDIR where something else stands.
    static std::expected<Folder, std::error_code> open(const std::filesystem::path& folder,
                                                      std::optional<mode_t> create = std::nullopt);
};

}  // namespace corvane
