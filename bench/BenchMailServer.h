#pragma once
// What the benchmarks against the harness's Dovecot share: the harness started for the run (or
// the running one named by $CORVANE_MAILSERVER_ENV), failing IMAP results turned into
// exceptions, and the generated messages a large mailbox is filled with.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <expected>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include "Protocols/IMAPClientError.h"

namespace corvane::bench {

inline std::string describe(const IMAPClientError& error) {
    if (const auto* transport = std::get_if<TransportError>(&error)) return transport->description();
    return std::get<IMAPParseError>(error).description();
}

template <class T>
T need(std::expected<T, IMAPClientError> result, const char* what) {
    if (!result) throw std::runtime_error(std::string(what) + ": " + describe(result.error()));
    if constexpr (!std::is_void_v<T>) return std::move(*result);
}

// A small message of the kind a busy inbox holds: encoded names and subjects now and then, every
// fifth one with an attachment.
inline std::string smallMessage(int n) {
    static const char* const names[] = {"Terry Gray", "=?UTF-8?Q?J=C3=BCrgen_M=C3=BCller?=", "Ann O'Neil", "Build Bot"};
    static const char* const subjects[] = {"Re: Quarterly report draft", "=?UTF-8?B?R3LDvMOfZSBhdXMgS8O2bG4=?=",
                                           "[dev] Build failed on main", "Your order has shipped"};
    std::string text = "From: " + std::string(names[n % 4]) + " <user" + std::to_string(n % 997) + "@example" +
                       std::to_string(n % 13) + ".org>\r\nTo: bob@example.test\r\nSubject: " + subjects[n % 4] +
                       " #" + std::to_string(n) + "\r\nDate: Tue, 3 Jun 2025 10:00:00 +0200\r\nMessage-ID: <m" +
                       std::to_string(n) + "@bench.example>\r\nMIME-Version: 1.0\r\n";
    if (n % 5 == 0) {
        text += "Content-Type: multipart/mixed; boundary=\"b\"\r\n\r\n--b\r\nContent-Type: text/plain\r\n\r\nHi\r\n"
                "--b\r\nContent-Type: application/pdf; name=\"a.pdf\"\r\nContent-Transfer-Encoding: base64\r\n\r\n"
                "JVBERi0K\r\n--b--\r\n";
    } else {
        text += "Content-Type: text/plain; charset=utf-8\r\n\r\nHello, this is message " + std::to_string(n) + ".\r\n";
    }
    return text;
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
        const auto dir = std::filesystem::path(__FILE__).parent_path().parent_path() / "tests" / "fixtures" / "mailserver";
        const std::string command = "bash '" + (dir / script).string() + "' '" + envFile_ + "'";
        return std::system(command.c_str()) == 0;
    }

    std::string envFile_;
    bool started_ = false;
};

}  // namespace corvane::bench
