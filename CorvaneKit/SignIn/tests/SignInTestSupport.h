#pragma once
// Test helpers: running a coroutine to its end on a test's io_context, and the HTTPS token
// endpoint (tests/token_server.py) started once per test binary on loopback.
#include <asio/co_spawn.hpp>
#include <asio/io_context.hpp>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <exception>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>

extern char** environ;

namespace corvane::signin_testing {

template <typename T>
asio::awaitable<void> storeResult(asio::awaitable<T> operation, std::optional<T>* out) {
    out->emplace(co_await std::move(operation));
}

// Runs `operation` on `context` until everything ready there has run, and returns its value.
template <typename T>
T runToEnd(asio::io_context& context, asio::awaitable<T> operation) {
    std::optional<T> out;
    std::exception_ptr failure;
    asio::co_spawn(context, storeResult(std::move(operation), &out),
                   [&](std::exception_ptr e) { failure = e; });
    context.restart();
    context.run();
    if (failure) std::rethrow_exception(failure);
    if (!out) throw std::runtime_error("the operation did not finish");
    return std::move(*out);
}

// The token endpoint: a python3 script that makes a throwaway CA with the openssl command line
// and serves HTTPS on 127.0.0.1. It ends when its standard input closes.
class TokenEndpointServer {
public:
    static TokenEndpointServer& shared() {
        static TokenEndpointServer server;
        return server;
    }

    int port() const { return port_; }
    const std::string& caFile() const { return caFile_; }
    std::string url(const std::string& path) const {
        return "https://localhost:" + std::to_string(port_) + path;
    }

    ~TokenEndpointServer() {
        if (stdinFd_ >= 0) ::close(stdinFd_);
        if (pid_ > 0) {
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
    }

private:
    TokenEndpointServer() {
        int toChild[2];
        int fromChild[2];
        if (::pipe2(toChild, O_CLOEXEC) != 0 || ::pipe2(fromChild, O_CLOEXEC) != 0) {
            throw std::runtime_error("pipe failed");
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
        const std::string script = std::string(CORVANE_SIGNIN_TESTS_DIR) + "/token_server.py";
        char* argv[] = {const_cast<char*>("python3"), const_cast<char*>(script.c_str()), nullptr};
        const int spawned = ::posix_spawnp(&pid_, "python3", &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(toChild[0]);
        ::close(fromChild[1]);
        stdinFd_ = toChild[1];
        if (spawned != 0) {
            ::close(fromChild[0]);
            pid_ = -1;
            throw std::runtime_error("could not start python3 for the token endpoint");
        }
        // Certificates and start-up take a moment; give up after 60 s.
        std::string line;
        pollfd poller{fromChild[0], POLLIN, 0};
        while (line.find('\n') == std::string::npos) {
            if (::poll(&poller, 1, 60'000) <= 0) break;
            char buffer[512];
            const ssize_t n = ::read(fromChild[0], buffer, sizeof buffer);
            if (n <= 0) break;
            line.append(buffer, static_cast<std::size_t>(n));
        }
        ::close(fromChild[0]);
        std::istringstream words(line);
        std::string ready;
        words >> ready >> port_ >> caFile_;
        if (ready != "READY" || port_ <= 0 || caFile_.empty()) {
            throw std::runtime_error("the token endpoint did not start (needs python3 and openssl): " + line);
        }
    }

    pid_t pid_ = -1;
    int stdinFd_ = -1;
    int port_ = 0;
    std::string caFile_;
};

}  // namespace corvane::signin_testing
