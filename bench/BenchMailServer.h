#pragma once
// What the benchmarks against the harness's Dovecot share: the harness started for the run (or
// the running one named by $CORVANE_MAILSERVER_ENV), the generated messages a large mailbox is
// filled with, the raw TLS session that measures the server's own speed, and the medians the
// benchmarks report.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <expected>
#include <filesystem>
#include <map>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "BenchMedian.h"
#include "Protocols/IMAPClientError.h"
#include "Protocols/UIDSet.h"
#include "mailserver/MailServerTestSupport.h"

namespace corvane::bench {

using fixtures::need;

// The numbers of the "* SEARCH" line in a raw command's response, in server order.
inline std::vector<std::uint32_t> searchedUIDs(const std::string& response) {
    std::vector<std::uint32_t> uids;
    const auto start = response.find("* SEARCH");
    if (start == std::string::npos) return uids;
    const auto end = response.find("\r\n", start);
    std::size_t position = start + 8;
    while (position < end) {
        while (position < end && response[position] == ' ') ++position;
        std::size_t digits = position;
        while (digits < end && response[digits] >= '0' && response[digits] <= '9') ++digits;
        if (digits == position) break;
        uids.push_back(static_cast<std::uint32_t>(std::stoul(response.substr(position, digits - position))));
        position = digits;
    }
    return uids;
}

// The UID sets of `uids`, in their order, in runs of `chunk`: the session's FETCH commands.
inline std::vector<std::string> chunkedSets(const std::vector<std::uint32_t>& uids, std::size_t chunk) {
    std::vector<std::string> sets;
    for (std::size_t start = 0; start < uids.size(); start += chunk) {
        const std::size_t count = std::min(chunk, uids.size() - start);
        sets.push_back(UIDSet(std::span<const std::uint32_t>(uids).subspan(start, count)).text());
    }
    return sets;
}

// The snippet FETCHes of `uids` as the session sends them one after another: one group of
// chunks per text section (`sections`: each UID's section).
inline std::vector<std::string> snippetFetches(const std::vector<std::uint32_t>& uids,
                                               const std::map<std::uint32_t, std::string>& sections, std::size_t chunk) {
    std::map<std::string, std::vector<std::uint32_t>> groups;
    for (const std::uint32_t uid : uids) {
        if (const auto found = sections.find(uid); found != sections.end()) groups[found->second].push_back(uid);
    }
    std::vector<std::string> commands;
    for (const auto& [section, group] : groups) {
        for (const auto& set : chunkedSets(group, chunk)) {
            commands.push_back("UID FETCH " + set + " (UID BODY.PEEK[" + section + "]<0.600>)");
        }
    }
    return commands;
}

// The harness for one benchmark run: started here unless one is already running, and then
// stopped again when the run ends.
class BenchHarness {
public:
    explicit BenchHarness(const std::string& name) {
        if (const char* given = std::getenv("CORVANE_MAILSERVER_ENV"); given != nullptr && *given != '\0') {
            envFile_ = given;
            return;
        }
        envFile_ = (std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()) + ".env")).string();
        if (!run("start")) throw std::runtime_error("could not start the mail-server harness");
        started_ = true;
    }
    ~BenchHarness() {
        if (started_ && !run("stop")) std::fprintf(stderr, "stopping the harness failed\n");
    }
    BenchHarness(const BenchHarness&) = delete;
    BenchHarness& operator=(const BenchHarness&) = delete;

    const std::string& envFile() const { return envFile_; }

private:
    bool run(const char* script) const {
        const auto dir = std::filesystem::path(CORVANE_SOURCE_DIR) / "tests" / "fixtures" / "mailserver";
        const std::string command = "bash '" + (dir / script).string() + "' '" + envFile_ + "'";
        return std::system(command.c_str()) == 0;
    }

    std::string envFile_;
    bool started_ = false;
};

// A blocking TLS session to the harness's IMAPS port, signed in as bob, that only moves bytes:
// the server's floor that our client is measured against.
class RawIMAPSession {
public:
    explicit RawIMAPSession(const fixtures::MailServerEnv& env) {
        context_ = SSL_CTX_new(TLS_client_method());
        SSL_CTX_load_verify_locations(context_, env.caFile().c_str(), nullptr);
        SSL_CTX_set_verify(context_, SSL_VERIFY_PEER, nullptr);
        socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(env.imapsPort());
        inet_pton(AF_INET, env.host().c_str(), &address.sin_addr);
        if (::connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) throw std::runtime_error("raw connect");
        ssl_ = SSL_new(context_);
        SSL_set_fd(ssl_, socket_);
        SSL_set1_host(ssl_, env.host().c_str());
        if (SSL_connect(ssl_) != 1) throw std::runtime_error("raw TLS handshake");
        readUntil("* ", nullptr);
        // A quoted string is enough: the harness's passwords are plain ASCII.
        command("LOGIN \"" + env.bob().name + "\" \"" + env.bob().password + "\"");
    }
    ~RawIMAPSession() {
        SSL_shutdown(ssl_);
        SSL_free(ssl_);
        ::close(socket_);
        SSL_CTX_free(context_);
    }
    RawIMAPSession(const RawIMAPSession&) = delete;
    RawIMAPSession& operator=(const RawIMAPSession&) = delete;

    // Sends one tagged command and returns everything read up to its completion.
    std::string command(const std::string& text) {
        std::string read;
        readUntil(send(text), &read);
        return read;
    }

    // The same, keeping only the count of bytes read: a response of megabytes isn't copied.
    std::size_t commandCountingBytes(const std::string& text) { return readUntil(send(text), nullptr); }

private:
    // Writes the tagged line; returns the start of its completion line.
    std::string send(const std::string& text) {
        const std::string tag = "r" + std::to_string(++tags_);
        const std::string line = tag + " " + text + "\r\n";
        SSL_write(ssl_, line.data(), static_cast<int>(line.size()));
        return tag + " ";
    }

    // Reads until a whole line starting with `start` has arrived; returns the bytes read.
    std::size_t readUntil(const std::string& start, std::string* kept) {
        std::string tail;  // the last bytes read: enough to hold the completion line
        bool atStreamStart = true;
        std::size_t total = 0;
        char buffer[65536];
        for (;;) {
            const int count = SSL_read(ssl_, buffer, sizeof buffer);
            if (count <= 0) throw std::runtime_error("raw read: " + std::to_string(SSL_get_error(ssl_, count)));
            total += static_cast<std::size_t>(count);
            if (kept != nullptr) kept->append(buffer, static_cast<std::size_t>(count));
            tail.append(buffer, static_cast<std::size_t>(count));
            std::size_t at = atStreamStart && tail.starts_with(start) ? 0 : tail.find("\r\n" + start);
            if (at != std::string::npos && at != 0) at += 2;
            if (at != std::string::npos && tail.find("\r\n", at) != std::string::npos) return total;
            if (tail.size() > 8192) {
                tail.erase(0, tail.size() - 2048);
                atStreamStart = false;
            }
        }
    }

    SSL_CTX* context_ = nullptr;
    SSL* ssl_ = nullptr;
    int socket_ = -1;
    int tags_ = 0;
};

}  // namespace corvane::bench
