#pragma once
// Sessions and watchers against the harness's Dovecot and Postfix, in real time.
//
// dropServerConnection() ends this process's one connection to an IMAP port from the server's
// side, by stopping the Dovecot process that serves it. `doveadm kick` would do the same to
// every connection of the user, including those of tests running in parallel.
#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/io_context.hpp>

#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <type_traits>

#include "Protocols/EventLoopMailTransport.h"
#include "Support/Uuid.h"
#include "Sync/AccountSession.h"
#include "mailserver/MailServerTestSupport.h"

namespace corvane::opstest {

using fixtures::uniqueName;

using fixtures::harness;

// The user's account on the harness: IMAP over TLS (or the instance that hides MOVE, UIDPLUS and
// IDLE), submission over TLS.
inline MailAccount harnessAccount(const std::string& user, bool hiddenCapabilities = false) {
    const auto& env = harness();
    const auto& who = env.user(user);
    MailAccount account;
    account.id = Uuid::random();
    account.email = who.address;
    account.username = who.name;
    account.imap = ServerSettings{env.host(), hiddenCapabilities ? env.nocapsImapsPort() : env.imapsPort(),
                                  ConnectionSecurity::tls};
    account.smtp = ServerSettings{env.host(), env.smtpsPort(), ConnectionSecurity::tls};
    return account;
}

inline AccountSession::PasswordProvider harnessPassword(const std::string& user) {
    const std::string password = harness().user(user).password;
    return [password]() -> std::expected<std::string, CredentialError> { return password; };
}

template <class T>
asio::awaitable<void> storeInto(asio::awaitable<T> operation, std::optional<T>& out) {
    out.emplace(co_await std::move(operation));
}

inline asio::awaitable<void> storeInto(asio::awaitable<void> operation, std::optional<bool>& out) {
    co_await std::move(operation);
    out.emplace(true);
}

// Runs `operation` on `context` until it ends (at most a minute).
template <class T>
T runToEnd(asio::io_context& context, asio::awaitable<T> operation) {
    using Stored = std::conditional_t<std::is_void_v<T>, bool, T>;
    std::optional<Stored> out;
    asio::co_spawn(context, storeInto(std::move(operation), out), asio::detached);
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!out && std::chrono::steady_clock::now() < until) {
        context.restart();
        context.run_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(out.has_value()) << "the operation did not finish within a minute";
    if constexpr (!std::is_void_v<T>) return std::move(*out);
}

// Runs `context` until `done` holds (at most `limit`); whether it did.
inline bool runUntil(asio::io_context& context, const std::function<bool()>& done,
                     std::chrono::seconds limit = std::chrono::seconds(30)) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= until) return false;
        context.restart();
        context.run_for(std::chrono::milliseconds(50));
    }
    return true;
}

namespace detail {

struct TcpEntry {
    unsigned localPort = 0;
    unsigned remotePort = 0;
    std::string inode;
};

inline std::vector<TcpEntry> tcpEntries() {
    std::vector<TcpEntry> entries;
    for (const char* path : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        std::ifstream in(path);
        std::string line;
        std::getline(in, line);  // the heading
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
            fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode;
            if (state != "01") continue;  // established only
            const auto port = [](const std::string& address) {
                return static_cast<unsigned>(std::stoul(address.substr(address.find(':') + 1), nullptr, 16));
            };
            entries.push_back({port(local), port(remote), inode});
        }
    }
    return entries;
}

inline std::set<std::string> socketInodesOf(const std::string& pid) {
    std::set<std::string> inodes;
    const std::string folder = "/proc/" + pid + "/fd";
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return inodes;
    while (dirent* entry = ::readdir(dir)) {
        char target[256];
        const std::string link = folder + "/" + entry->d_name;
        const ssize_t length = ::readlink(link.c_str(), target, sizeof target - 1);
        if (length <= 0) continue;
        const std::string text(target, static_cast<std::size_t>(length));
        if (text.starts_with("socket:[")) inodes.insert(text.substr(8, text.size() - 9));
    }
    ::closedir(dir);
    return inodes;
}

}  // namespace detail

// Stops the server process behind this process's connection to `serverPort`; false when there is
// no such connection.
inline bool dropServerConnection(unsigned serverPort) {
    const auto entries = detail::tcpEntries();
    const auto mine = detail::socketInodesOf("self");
    std::optional<unsigned> clientPort;
    for (const auto& entry : entries) {
        if (entry.remotePort == serverPort && mine.contains(entry.inode)) clientPort = entry.localPort;
    }
    if (!clientPort) return false;
    std::string serverInode;
    for (const auto& entry : entries) {
        if (entry.localPort == serverPort && entry.remotePort == *clientPort) serverInode = entry.inode;
    }
    DIR* proc = ::opendir("/proc");
    if (proc == nullptr) return false;
    bool dropped = false;
    while (dirent* entry = ::readdir(proc)) {
        const std::string pid = entry->d_name;
        if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) continue;
        if (std::to_string(::getpid()) == pid) continue;
        if (detail::socketInodesOf(pid).contains(serverInode)) {
            dropped = ::kill(std::stoi(pid), SIGKILL) == 0;
            break;
        }
    }
    ::closedir(proc);
    return dropped;
}

}  // namespace corvane::opstest
