#pragma once
// Runs part of a test as an ordinary user. Root reads and writes through every mode bit, so the
// failure paths that permissions cause only happen for another user: as root (as in CI) the part
// runs in a forked child that has become nobody; otherwise it runs directly, as the test's own
// user.
//
// The child ends with _exit, so gtest assertions made in it never reach the parent: the part
// hands back a text (its findings, in any form the test likes) and the test checks that text.
#include <gtest/gtest.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <system_error>

namespace corvane::testing {

inline constexpr uid_t kNobodyUser = 65534;
inline constexpr gid_t kNobodyGroup = 65534;

// Runs `part` as nobody when the process is root, else directly, and returns its text; nothing
// (with a test failure added) when the child could not start, drop its rights, or finish.
inline std::optional<std::string> asUnprivilegedUser(const std::function<std::string()>& part) {
    if (::geteuid() != 0) return part();

    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) {
        ADD_FAILURE() << "pipe: " << std::error_code(errno, std::generic_category()).message();
        return std::nullopt;
    }
    std::fflush(nullptr);  // nothing buffered is written twice
    const pid_t pid = ::fork();
    if (pid < 0) {
        ADD_FAILURE() << "fork: " << std::error_code(errno, std::generic_category()).message();
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        return std::nullopt;
    }
    if (pid == 0) {
        ::close(pipeEnds[0]);
        // Groups first: after setuid the process may no longer change them.
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobodyGroup) != 0 || ::setuid(kNobodyUser) != 0 ||
            ::geteuid() != kNobodyUser)
            ::_exit(2);
        const std::string text = part();
        for (std::size_t written = 0; written < text.size();) {
            const ssize_t n = ::write(pipeEnds[1], text.data() + written, text.size() - written);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) ::_exit(3);
            written += static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }

    ::close(pipeEnds[1]);
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(pipeEnds[0], buffer, sizeof buffer);
        if (n > 0) {
            text.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    ::close(pipeEnds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status)) {
        ADD_FAILURE() << "the unprivileged child ended abnormally (status " << status << ")";
        return std::nullopt;
    }
    if (WEXITSTATUS(status) != 0) {
        ADD_FAILURE() << (WEXITSTATUS(status) == 2 ? "could not become nobody"
                                                   : "the unprivileged child could not report")
                      << " (exit " << WEXITSTATUS(status) << ")";
        return std::nullopt;
    }
    return text;
}

// Gives `item` and everything below it (links themselves, never their targets) to nobody when
// the process is root, so a part run by asUnprivilegedUser acts there as the owner; nothing
// otherwise. The folders above it must let nobody through: a scratch folder's own parent, the
// system's temporary folder, does.
inline void handToUnprivilegedUser(const std::filesystem::path& item) {
    if (::geteuid() != 0) return;
    if (::lchown(item.c_str(), kNobodyUser, kNobodyGroup) != 0)
        ADD_FAILURE() << "lchown " << item << ": " << std::error_code(errno, std::generic_category()).message();
    std::error_code ec;
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(item, ec))) return;
    for (auto it = std::filesystem::recursive_directory_iterator(item, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (::lchown(it->path().c_str(), kNobodyUser, kNobodyGroup) != 0)
            ADD_FAILURE() << "lchown " << it->path() << ": "
                          << std::error_code(errno, std::generic_category()).message();
}

}  // namespace corvane::testing
