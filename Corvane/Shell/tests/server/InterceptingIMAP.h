#pragma once
// An IMAP server on loopback that answers some commands with words of the test's choosing, as a
// server that refuses them would: the app reaches it without TLS (a loopback host may go without),
// and it passes every other command on to the harness's Dovecot through `openssl s_client`, so the
// account syncs as usual. Without Dovecot behind it, it only greets, lists its capabilities and
// answers every other command with BAD (so a sign-in the test doesn't refuse fails too). What it
// refused is kept for the test's messages. It can also hide capabilities and answer slowly, as
// another kind of server would.
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cctype>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "loopback/LoopbackServer.h"
#include "mailserver/MailServerEnv.h"

namespace corvane::testing {

class InterceptingIMAP {
public:
    // Every command passes on to `env`'s Dovecot over IMAPS; none: a server that refuses sign-ins.
    explicit InterceptingIMAP(const fixtures::MailServerEnv* env)
        : upstream_(env ? std::optional<Upstream>(Upstream{env->host(), env->imapsPort(), env->caFile()})
                        : std::nullopt) {}
    InterceptingIMAP(const InterceptingIMAP&) = delete;
    InterceptingIMAP& operator=(const InterceptingIMAP&) = delete;

    std::uint16_t port() const { return loopback_.port(); }
    // From now on the command (its first word or two, as "UID MOVE") gets `NO <text>`.
    void refuse(const std::string& command, const std::string& text) {
        std::lock_guard lock(mutex_);
        refusals_[command] = text;
    }
    // From now on the capability leaves every list of capabilities the server sends, as with a
    // server that lacks it.
    void hideCapability(const std::string& name) {
        std::lock_guard lock(mutex_);
        hidden_.push_back(" " + name);
    }
    // From now on each command waits this long before it goes on, as on a slow server.
    void slowDown(std::chrono::milliseconds each) { delay_ = each; }
    // The commands answered with a refusal so far, as the app sent them (tag and all).
    std::vector<std::string> refused() const {
        std::lock_guard lock(mutex_);
        return refused_;
    }

private:
    struct Upstream {
        std::string host;
        std::uint16_t port;
        std::string caFile;
    };

    // The refusal for one command line, if it is one to refuse: "a1 UID MOVE 5 Archive" ->
    // "a1 NO <text>".
    std::optional<std::string> refusalFor(const std::string& line) {
        std::vector<std::string> words;
        std::string word;
        for (char c : line) {
            if (c == ' ' || c == '\r' || c == '\n') {
                if (!word.empty()) words.push_back(word);
                word.clear();
                if (words.size() == 3) break;
            } else {
                word += char(std::toupper(static_cast<unsigned char>(c)));
            }
        }
        if (!word.empty() && words.size() < 3) words.push_back(word);
        if (words.size() < 2) return std::nullopt;
        std::lock_guard lock(mutex_);
        for (const auto& command : {words[1], words.size() > 2 ? words[1] + " " + words[2] : std::string()}) {
            const auto found = refusals_.find(command);
            if (found == refusals_.end()) continue;
            refused_.push_back(line.substr(0, line.find_last_not_of("\r\n") + 1));
            return line.substr(0, line.find(' ')) + " NO " + found->second + "\r\n";
        }
        return std::nullopt;
    }

    // What of the server's bytes goes on to the app now: all of them, unless capabilities are
    // hidden; then the whole lines, each list of capabilities without the hidden ones.
    std::string passedOn(std::string& answered) {
        std::lock_guard lock(mutex_);
        if (hidden_.empty()) return std::exchange(answered, {});
        const auto end = answered.rfind("\r\n");
        if (end == std::string::npos) return {};
        std::string lines = answered.substr(0, end + 2);
        answered.erase(0, end + 2);
        std::string kept;
        std::size_t from = 0;
        while (from < lines.size()) {
            const auto next = lines.find("\r\n", from) + 2;
            std::string line = lines.substr(from, next - from);
            if (line.find("CAPABILITY") != std::string::npos)
                for (const auto& name : hidden_)
                    for (std::size_t at; (at = line.find(name + " ")) != std::string::npos || (at = line.find(name + "]")) != std::string::npos ||
                                         (at = line.find(name + "\r")) != std::string::npos;)
                        line.erase(at, name.size());
            kept += line;
            from = next;
        }
        return kept;
    }

    // The command's tag and first word, for the server that has no Dovecot behind it.
    static std::pair<std::string, std::string> tagAndCommand(const std::string& line) {
        const auto space = line.find(' ');
        if (space == std::string::npos) return {line, ""};
        std::string command = line.substr(space + 1, line.find_first_of(" \r\n", space + 1) - space - 1);
        std::transform(command.begin(), command.end(), command.begin(), [](unsigned char c) { return std::toupper(c); });
        return {line.substr(0, space), command};
    }

    void serve(int client, const std::atomic<bool>& stopping) {
        pid_t tunnel = -1;
        int toServer = -1, fromServer = -1;
        if (upstream_) {
            int in[2], out[2];
            if (::pipe(in) != 0 || ::pipe(out) != 0) return (void)::close(client);
            tunnel = ::fork();
            if (tunnel == 0) {
                ::dup2(in[0], 0);
                ::dup2(out[1], 1);
                // s_client tells of the certificate it checked on standard error: not the test's.
                if (const int null = ::open("/dev/null", O_WRONLY); null >= 0) ::dup2(null, 2);
                ::close(in[1]);
                ::close(out[0]);
                const std::string target = upstream_->host + ":" + std::to_string(upstream_->port);
                ::execlp("openssl", "openssl", "s_client", "-quiet", "-connect", target.c_str(), "-CAfile",
                         upstream_->caFile.c_str(), "-servername", upstream_->host.c_str(), static_cast<char*>(nullptr));
                ::_exit(127);
            }
            ::close(in[0]);
            ::close(out[1]);
            toServer = in[1];
            fromServer = out[0];
        } else {
            LoopbackServer::sendAll(client, "* OK [CAPABILITY IMAP4rev1 AUTH=PLAIN] ready\r\n");
        }
        std::string pending;       // what the app sent that is no whole line yet
        std::string answered;      // what the server sent that is not passed on yet
        std::size_t literal = 0;   // bytes of a literal still to pass on as they are
        char buffer[16384];
        bool open = true;
        while (open && !stopping) {
            pollfd fds[2] = {{client, POLLIN, 0}, {fromServer, POLLIN, 0}};
            if (::poll(fds, fromServer >= 0 ? 2 : 1, 50) <= 0) continue;
            if (fromServer >= 0 && (fds[1].revents & (POLLIN | POLLHUP))) {
                const auto got = ::read(fromServer, buffer, sizeof buffer);
                if (got <= 0) break;
                answered.append(buffer, std::size_t(got));
                LoopbackServer::sendAll(client, passedOn(answered));
            }
            if (!(fds[0].revents & (POLLIN | POLLHUP))) continue;
            const auto got = ::read(client, buffer, sizeof buffer);
            if (got <= 0) break;
            pending.append(buffer, std::size_t(got));
            for (;;) {
                if (literal > 0) {
                    const auto part = std::min(literal, pending.size());
                    if (part == 0) break;
                    if (toServer >= 0) LoopbackServer::sendAll(toServer, pending.substr(0, part));
                    pending.erase(0, part);
                    literal -= part;
                    continue;
                }
                const auto end = pending.find("\r\n");
                if (end == std::string::npos) break;
                const std::string line = pending.substr(0, end + 2);
                pending.erase(0, end + 2);
                // A line that ends in {N} or {N+} is followed by N bytes of data.
                if (const auto brace = line.rfind('{'); brace != std::string::npos && line.size() > 4 &&
                                                           line[line.size() - 3] == '}') {
                    std::string digits = line.substr(brace + 1, line.size() - 3 - brace - 1);
                    if (!digits.empty() && digits.back() == '+') digits.pop_back();
                    if (!digits.empty() && std::all_of(digits.begin(), digits.end(), ::isdigit))
                        literal = std::stoul(digits);
                }
                if (const auto refusal = literal == 0 ? refusalFor(line) : std::nullopt) {
                    LoopbackServer::sendAll(client, *refusal);
                } else if (toServer >= 0) {
                    if (const auto delay = delay_.load(); delay.count() > 0) std::this_thread::sleep_for(delay);
                    LoopbackServer::sendAll(toServer, line);
                } else {
                    const auto [tag, command] = tagAndCommand(line);
                    if (command == "CAPABILITY") {
                        LoopbackServer::sendAll(
                            client, "* CAPABILITY IMAP4rev1 AUTH=PLAIN\r\n" + tag + " OK done\r\n");
                    } else if (command == "LOGOUT") {
                        LoopbackServer::sendAll(client, "* BYE\r\n" + tag + " OK done\r\n");
                        open = false;
                        break;
                    } else if (command == "NOOP" || command == "ID" || command == "ENABLE") {
                        LoopbackServer::sendAll(client, tag + " OK done\r\n");
                    } else {
                        LoopbackServer::sendAll(client, tag + " BAD not now\r\n");
                    }
                }
            }
        }
        ::close(client);
        if (toServer >= 0) ::close(toServer);
        if (fromServer >= 0) ::close(fromServer);
        if (tunnel > 0) {
            ::kill(tunnel, SIGTERM);
            ::waitpid(tunnel, nullptr, 0);
        }
    }

    std::optional<Upstream> upstream_;
    mutable std::mutex mutex_;
    std::map<std::string, std::string> refusals_;
    std::vector<std::string> hidden_;
    std::atomic<std::chrono::milliseconds> delay_{std::chrono::milliseconds(0)};
    std::vector<std::string> refused_;
    // Last: it serves connections from its construction on, and ends them first.
    LoopbackServer loopback_{
        [this](int client, const std::atomic<bool>& stopping) { serve(client, stopping); }};
};

}  // namespace corvane::testing
