#pragma once
// A tiny SMTP server on 127.0.0.1 for the helper's tests: it takes every command, and either
// accepts each message or, in stalling mode, holds the connection after the message's final
// dot without ever answering (the moment a sender cannot know whether the mail went out)
// until the client goes away.
// Connections are served one at a time on its own thread.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace corvane::helpertest {

class SMTPStandIn {
public:
    explicit SMTPStandIn(bool stallAfterData = false) : stall_(stallAfterData) {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 8);
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        if (::pipe2(stopPipe_, O_CLOEXEC) != 0) stopPipe_[0] = stopPipe_[1] = -1;
        thread_ = std::thread([this] { serve(); });
    }
    ~SMTPStandIn() {
        (void)::write(stopPipe_[1], "x", 1);
        thread_.join();
        ::close(listener_);
        ::close(stopPipe_[0]);
        ::close(stopPipe_[1]);
    }

    int port() const { return port_; }
    // From now on a connection is reset (an RST, not an orderly close) when the client says MAIL.
    void resetAtMailFrom() { resetAtMail_ = true; }
    int connections() const { return connections_.load(); }
    std::vector<std::string> messages() const {
        std::lock_guard guard(mutex_);
        return messages_;
    }
    // Waits (real time, at most `seconds`) until a message's data has arrived.
    bool waitForMessage(int seconds = 30) {
        std::unique_lock guard(mutex_);
        return arrived_.wait_for(guard, std::chrono::seconds(seconds), [this] { return !messages_.empty(); });
    }

private:
    // A line from the client, without its CRLF; false when the connection ended or the stand-in
    // is stopping.
    bool readLine(int fd, std::string& buffer, std::string& line) {
        for (;;) {
            if (auto end = buffer.find("\r\n"); end != std::string::npos) {
                line = buffer.substr(0, end);
                buffer.erase(0, end + 2);
                return true;
            }
            pollfd fds[2] = {{fd, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
            if (::poll(fds, 2, -1) <= 0 || (fds[1].revents & POLLIN) != 0) return false;
            char chunk[4096];
            const ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n <= 0) return false;
            buffer.append(chunk, static_cast<std::size_t>(n));
        }
    }
    static void reply(int fd, const std::string& text) { (void)::write(fd, text.data(), text.size()); }

    void session(int fd) {
        std::string buffer;
        std::string line;
        reply(fd, "220 standin ESMTP\r\n");
        while (readLine(fd, buffer, line)) {
            const std::string verb = line.substr(0, 4);
            if (verb == "MAIL" && resetAtMail_) {
                const linger reset{1, 0};
                ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
                return;  // the caller's close sends the reset
            }
            if (verb == "EHLO" || verb == "HELO") {
                reply(fd, "250 standin\r\n");
            } else if (verb == "DATA") {
                reply(fd, "354 go ahead\r\n");
                std::string data;
                while (readLine(fd, buffer, line) && line != ".") data += line + "\r\n";
                {
                    std::lock_guard guard(mutex_);
                    messages_.push_back(data);
                }
                arrived_.notify_all();
                if (stall_) {
                    // No answer, ever: the connection ends when the stand-in stops or the client
                    // goes away; later connections are served again.
                    std::string ignored;
                    (void)readLine(fd, buffer, ignored);
                    return;
                }
                reply(fd, "250 2.0.0 queued\r\n");
            } else if (verb == "QUIT") {
                reply(fd, "221 bye\r\n");
                return;
            } else {
                reply(fd, "250 ok\r\n");
            }
        }
    }

    void serve() {
        for (;;) {
            pollfd fds[2] = {{listener_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
            if (::poll(fds, 2, -1) <= 0 || (fds[1].revents & POLLIN) != 0) return;
            const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            ++connections_;
            session(fd);
            ::close(fd);
        }
    }

    bool stall_;
    std::atomic<bool> resetAtMail_{false};
    int listener_ = -1;
    int port_ = 0;
    int stopPipe_[2] = {-1, -1};
    std::atomic<int> connections_{0};
    mutable std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<std::string> messages_;
    std::thread thread_;
};

}  // namespace corvane::helpertest
