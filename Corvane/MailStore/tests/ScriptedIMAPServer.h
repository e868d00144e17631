#pragma once
// An IMAP server on loopback, over real sockets, whose every answer the test writes: for each
// command line (without its tag) `answer` gives the bytes to send, with "{tag}" standing for the
// command's tag. IDLE ends at the client's DONE, answered with an OK. It greets with IMAP4rev1,
// IDLE and AUTH=PLAIN, and counts the commands it got.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace corvane::testing {

class ScriptedIMAPServer {
public:
    using Answer = std::function<std::string(const std::string& command)>;

    explicit ScriptedIMAPServer(Answer answer) : answer_(std::move(answer)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 16);
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        acceptor_ = std::thread([this] { accept(); });
    }
    ScriptedIMAPServer(const ScriptedIMAPServer&) = delete;
    ScriptedIMAPServer& operator=(const ScriptedIMAPServer&) = delete;
    ~ScriptedIMAPServer() {
        stop_ = true;
        acceptor_.join();
        for (auto& connection : connections_) connection.join();
        ::close(listener_);
    }

    std::uint16_t port() const { return port_; }
    // How many commands so far began with `word` ("SELECT", "IDLE").
    int count(const std::string& word) const {
        std::lock_guard lock(mutex_);
        const auto found = counts_.find(word);
        return found == counts_.end() ? 0 : found->second;
    }

private:
    void accept() {
        while (!stop_) {
            pollfd waiting{listener_, POLLIN, 0};
            if (::poll(&waiting, 1, 50) <= 0) continue;
            const int client = ::accept(listener_, nullptr, nullptr);
            if (client >= 0) connections_.emplace_back([this, client] { serve(client); });
        }
    }

    static void sendAll(int fd, const std::string& bytes) {
        for (std::size_t sent = 0; sent < bytes.size();) {
            const auto wrote = ::write(fd, bytes.data() + sent, bytes.size() - sent);
            if (wrote <= 0) return;
            sent += std::size_t(wrote);
        }
    }

    void serve(int client) {
        sendAll(client, "* OK [CAPABILITY IMAP4rev1 IDLE AUTH=PLAIN] ready\r\n");
        std::string pending;
        std::string idleTag;  // while idling
        char buffer[16384];
        while (!stop_) {
            pollfd waiting{client, POLLIN, 0};
            if (::poll(&waiting, 1, 50) <= 0) continue;
            const auto got = ::read(client, buffer, sizeof buffer);
            if (got <= 0) break;
            pending.append(buffer, std::size_t(got));
            for (std::size_t end; (end = pending.find("\r\n")) != std::string::npos;) {
                const std::string line = pending.substr(0, end);
                pending.erase(0, end + 2);
                if (!idleTag.empty()) {
                    if (line == "DONE") sendAll(client, std::exchange(idleTag, {}) + " OK done\r\n");
                    continue;
                }
                const auto space = line.find(' ');
                const std::string tag = line.substr(0, space);
                const std::string command = space == std::string::npos ? std::string() : line.substr(space + 1);
                {
                    std::lock_guard lock(mutex_);
                    ++counts_[command.substr(0, command.find(' '))];
                }
                if (command == "IDLE") idleTag = tag;
                std::string reply = answer_(command);
                for (std::size_t at; (at = reply.find("{tag}")) != std::string::npos;) reply.replace(at, 5, tag);
                sendAll(client, reply);
            }
        }
        ::close(client);
    }

    Answer answer_;
    int listener_ = -1;
    std::uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread acceptor_;
    std::vector<std::thread> connections_;  // only the acceptor adds to it, and it ends first
    mutable std::mutex mutex_;
    std::map<std::string, int> counts_;
};

}  // namespace corvane::testing
