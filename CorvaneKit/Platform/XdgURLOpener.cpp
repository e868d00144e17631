#include "Platform/XdgURLOpener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "Platform/Logger.h"
#include "Platform/StartEnvironment.h"

namespace corvane {

std::string XdgURLOpener::program() {
    const char* chosen = std::getenv("CORVANE_URL_OPENER");
    return chosen && *chosen ? chosen : "xdg-open";
}

bool XdgURLOpener::open(std::string_view url) {
    // An argument that begins with "-" would be read as an option.
    if (url.empty() || url.front() == '-' || url.find('\0') != std::string_view::npos) return false;
    std::string command = program();
    std::string argument(url);
    char* argv[] = {command.data(), argument.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The handler gets no input of ours.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Its own process group: a terminal's signals to us are not its business.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t child = 0;
    const int failed = ::posix_spawnp(&child, command.c_str(), &actions, &attributes, argv, StartEnvironment::block());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        Logger("URLOpener").error(command + " could not be started: " + std::strerror(failed));
        return false;
    }
    // Reaped when it ends, without anyone waiting for it now.
    std::thread([child] {
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace corvane
