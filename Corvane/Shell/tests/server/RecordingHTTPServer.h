#pragma once
// An HTTP server on loopback that answers every request with a small GIF and notes its path: a
// window test counts what the app fetched from the network (nothing, for mail shown as text).
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "loopback/LoopbackServer.h"

namespace corvane::testing {

class RecordingServer {
public:
    std::string base() const { return "http://127.0.0.1:" + std::to_string(loopback_.port()); }
    std::vector<std::string> paths() const {
        std::lock_guard lock(mutex_);
        return paths_;
    }

private:
    void serve(int client) {
        std::string request;
        char buffer[2048];
        while (request.find("\r\n\r\n") == std::string::npos) {
            pollfd readable{client, POLLIN, 0};
            if (::poll(&readable, 1, 1000) <= 0) break;
            const auto got = ::read(client, buffer, sizeof buffer);
            if (got <= 0) break;
            request.append(buffer, std::size_t(got));
        }
        const auto firstSpace = request.find(' ');
        const auto secondSpace = request.find(' ', firstSpace + 1);
        if (firstSpace != std::string::npos && secondSpace != std::string::npos) {
            std::lock_guard lock(mutex_);
            paths_.push_back(request.substr(firstSpace + 1, secondSpace - firstSpace - 1));
        }
        static const unsigned char gif[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80,
                                            0x00, 0x00, 0xff, 0xff, 0xff, 0x00, 0x00, 0x00, 0x21, 0xf9, 0x04,
                                            0x01, 0x00, 0x00, 0x00, 0x00, 0x2c, 0x00, 0x00, 0x00, 0x00, 0x01,
                                            0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3b};
        std::string reply =
            "HTTP/1.1 200 OK\r\nContent-Type: image/gif\r\nConnection: close\r\nContent-Length: " +
            std::to_string(sizeof gif) + "\r\n\r\n";
        reply.append(reinterpret_cast<const char*>(gif), sizeof gif);
        [[maybe_unused]] const auto sent = ::write(client, reply.data(), reply.size());
        ::close(client);
    }

    mutable std::mutex mutex_;
    std::vector<std::string> paths_;
    // Last: it serves connections from its construction on, and ends them first.
    LoopbackServer loopback_{[this](int client, const std::atomic<bool>&) { serve(client); }};
};

}  // namespace corvane::testing
