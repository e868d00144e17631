#pragma once
// The notch app's side of the bridge in a process of its own (the corvane_notch_peer program
// beside the test program), listening on <temporary folder>/Pellory/bridge.sock in one of its
// modes until the test lets it go.
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace corvane::testing {

inline std::filesystem::path notchPeerProgram() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "corvane_notch_peer";
}

// The peer in its own process, listening on <temporary folder>/Pellory/bridge.sock. It runs
// `program` (the peer program unless given), or with `boundOver` set, runs `boundOver` in a mount
// namespace of its own where the peer program is bound over that path.
class NotchPeer {
public:
    explicit NotchPeer(const std::string& mode, bool openFolder = false,
                       const std::filesystem::path& program = notchPeerProgram(),
                       const std::filesystem::path& boundOver = {}) {
        char folder[] = "/tmp/notch-XXXXXX";
        root_ = ::mkdtemp(folder);
        socket_ = root_ / "Pellory" / "bridge.sock";
        int out[2];
        if (::pipe(out) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            // Gone with this program, even when a fault ends it mid-test.
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            ::dup2(out[1], STDOUT_FILENO);
            ::close(out[0]);
            if (!boundOver.empty())
                ::execl("/usr/bin/unshare", "unshare", "-rm", "sh", "-c", "mount --bind \"$0\" \"$1\" && exec \"$1\" \"$2\" \"$3\"",
                        notchPeerProgram().c_str(), boundOver.c_str(), socket_.c_str(), mode.c_str(), nullptr);
            else if (openFolder)
                ::execl(program.c_str(), program.c_str(), socket_.c_str(), mode.c_str(), "--open-folder", nullptr);
            else
                ::execl(program.c_str(), program.c_str(), socket_.c_str(), mode.c_str(), nullptr);
            ::_exit(127);
        }
        ::close(out[1]);
        // Its first line says the socket takes connections.
        char line[16] = {};
        std::size_t got = 0;
        while (got < sizeof line - 1) {
            const ssize_t n = ::read(out[0], line + got, sizeof line - 1 - got);
            if (n <= 0 || std::string_view(line, got + static_cast<std::size_t>(n)).find('\n') != std::string_view::npos) break;
            got += static_cast<std::size_t>(n);
        }
        ::close(out[0]);
    }
    NotchPeer(const NotchPeer&) = delete;
    NotchPeer& operator=(const NotchPeer&) = delete;
    ~NotchPeer() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    const std::filesystem::path& socket() const { return socket_; }

private:
    std::filesystem::path root_;
    std::filesystem::path socket_;
    pid_t pid_ = -1;
};

}  // namespace corvane::testing
