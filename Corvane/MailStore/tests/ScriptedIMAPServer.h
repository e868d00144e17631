#pragma once
// An IMAP server on loopback, over real sockets, whose every answer the test writes: for each
// command line (without its tag) `answer` gives the bytes to send, with "{tag}" standing for the
// command's tag. IDLE ends at the client's DONE, answered with an OK. It greets with IMAP4rev1,
// IDLE and AUTH=PLAIN, and counts the commands it got.
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "loopback/LoopbackServer.h"

namespace corvane::testing {

class ScriptedIMAPServer {
public:
    using Answer = std::function<std::string(const std::string& command)>;

    explicit ScriptedIMAPServer(Answer answer) : answer_(std::move(answer)) {}

    std::uint16_t port() const { return loopback_.port(); }
    // How many commands so far began with `word` ("SELECT", "IDLE").
    int count(const std::string& word) const {
        std::lock_guard lock(mutex_);
        const auto found = counts_.find(word);
        return found == counts_.end() ? 0 : found->second;
    }

private:
    void serve(int client, const std::atomic<bool>& stopping) {
        LoopbackServer::sendAll(client, "* OK [CAPABILITY IMAP4rev1 IDLE AUTH=PLAIN] ready\r\n");
        std::string pending;
        std::string idleTag;  // while idling
        char buffer[16384];
        while (!stopping) {
            pollfd waiting{client, POLLIN, 0};
            if (::poll(&waiting, 1, 50) <= 0) continue;
            const auto got = ::read(client, buffer, sizeof buffer);
            if (got <= 0) break;
            pending.append(buffer, std::size_t(got));
            for (std::size_t end; (end = pending.find("\r\n")) != std::string::npos;) {
                const std::string line = pending.substr(0, end);
                pending.erase(0, end + 2);
                if (!idleTag.empty()) {
                    if (line == "DONE")
                        LoopbackServer::sendAll(client, std::exchange(idleTag, {}) + " OK done\r\n");
                    continue;
                }
                const auto space = line.find(' ');
                const std::string tag = line.substr(0, space);
                const std::string command =
                    space == std::string::npos ? std::string() : line.substr(space + 1);
                {
                    std::lock_guard lock(mutex_);
                    ++counts_[command.substr(0, command.find(' '))];
                }
                if (command == "IDLE") idleTag = tag;
                std::string reply = answer_(command);
                for (std::size_t at; (at = reply.find("{tag}")) != std::string::npos;)
                    reply.replace(at, 5, tag);
                LoopbackServer::sendAll(client, reply);
            }
        }
        ::close(client);
    }

    Answer answer_;
    mutable std::mutex mutex_;
    std::map<std::string, int> counts_;
    // Last: it serves connections from its construction on, and ends them first.
    LoopbackServer loopback_{
        [this](int client, const std::atomic<bool>& stopping) { serve(client, stopping); }};
};

}  // namespace corvane::testing
