/*
 * Listens on a port the system picks and serves it from a thread started in the constructor, one
 * connection and one request at a time. Each request is read up to the length its headers give,
 * recorded, answered and its connection closed. The recorded list is shared with the test's thread
 * under a mutex, while the answer and status are set before the thread starts and not changed
 * after. The destructor wakes the thread, joins it and then closes the listener.
 */
#pragma once
// A model server on loopback for tests: answers every request with one fixed HTTP status and
// JSON body, and keeps each request's path and body so a test can see what left the app.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace corvane::testing {

class FakeModelServer {
public:
    struct Request {
        std::string head;  // request line and headers
        std::string body;
    };

    // The zeroed address leaves the port at 0, so bind takes a free one and getsockname reads back
    // which. The thread starts last because it uses the listener and the other members.
    explicit FakeModelServer(std::string answer, int status = 200) : answer_(std::move(answer)), status_(status) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener_, 8) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("no loopback listener");
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~FakeModelServer() {
        // Set before the shutdown, which on Linux makes a blocked accept return with an error. The
        // listener is closed after the join, so its descriptor number can't be reused while the
        // thread still accepts on it.
        stopping_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        thread_.join();
        ::close(listener_);
    }
    // The serving thread holds `this`, so the object must stay where it was built.
    FakeModelServer(const FakeModelServer&) = delete;
    FakeModelServer& operator=(const FakeModelServer&) = delete;

    // The API base to configure, "http://127.0.0.1:<port>/v1".
    std::string baseURL() const { return "http://127.0.0.1:" + std::to_string(port_) + "/v1"; }
    // Returns a copy made under the lock, so a test can walk it while further requests arrive.
    std::vector<Request> requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }

    // An OpenAI-style completion whose message is `content`.
    static std::string completion(const std::string& content) {
        std::string escaped;
        for (const char c : content) {
            // Quotes and backslashes get a backslash in front and a newline becomes the two
            // characters \n, so say "hi" goes out as say \"hi\" inside the JSON string.
            if (c == '"' || c == '\\') escaped += '\\';
            if (c == '\n') {
                escaped += "\\n";
                continue;
            }
            escaped += c;
        }
        return R"({"choices":[{"message":{"role":"assistant","content":")" + escaped + R"("}}]})";
    }

private:
    void serve() {
        while (!stopping_) {
            const int peer = ::accept(listener_, nullptr, nullptr);
            if (peer < 0) return;
            answer(peer);
            ::close(peer);
        }
    }

    void answer(int peer) {
        std::string data;
        char buffer[8192];
        std::size_t headEnd = std::string::npos;
        bool continued = false;
        for (;;) {
            // The data only grows at its end, so the position stays valid once found and is not
            // searched for again.
            if (headEnd == std::string::npos) headEnd = data.find("\r\n\r\n");
            if (headEnd != std::string::npos) {
                const std::string head = data.substr(0, headEnd);
                // A client such as libcurl may hold back its body until it is told to continue.
                // The flag keeps this to one reply, as the headers are looked at again after each
                // read.
                if (!continued && head.find("100-continue") != std::string::npos) {
                    const std::string go = "HTTP/1.1 100 Continue\r\n\r\n";
                    ::send(peer, go.data(), go.size(), MSG_NOSIGNAL);
                    continued = true;
                }
                // Stays 0 without a length header, so a request with no body is complete at the
                // blank line.
                std::size_t bodyLength = 0;
                for (const char* name : {"Content-Length: ", "content-length: "})
                    if (const auto at = head.find(name); at != std::string::npos)
                        bodyLength = std::strtoul(head.c_str() + at + std::string(name).size(), nullptr, 10);
                // The 4 is the blank line's \r\n\r\n: 120 bytes of head and a 50-byte body are
                // complete at 174 bytes.
                if (data.size() >= headEnd + 4 + bodyLength) {
                    std::lock_guard lock(mutex_);
                    // Recorded before the reply goes out, so a client that has its answer can
                    // already find the request in requests().
                    requests_.push_back({head, data.substr(headEnd + 4, bodyLength)});
                    break;
                }
            }
            const ssize_t n = ::recv(peer, buffer, sizeof buffer, 0);
            // A peer that closes or fails before its request is complete is neither recorded nor
            // answered.
            if (n <= 0) return;
            data.append(buffer, static_cast<std::size_t>(n));
        }
        const std::string reply = "HTTP/1.1 " + std::to_string(status_) +
                                  " Answer\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: " +
                                  std::to_string(answer_.size()) + "\r\n\r\n" + answer_;
        ::send(peer, reply.data(), reply.size(), MSG_NOSIGNAL);
    }

    std::string answer_;
    int status_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::vector<Request> requests_;
    std::thread thread_;
};

}  // namespace corvane::testing
