#include "Platform/CurlHTTPClient.h"

#include <asio/bind_executor.hpp>
#include <asio/dispatch.hpp>
#include <asio/post.hpp>
#include <asio/error.hpp>
#include <asio/steady_timer.hpp>
#include <asio/strand.hpp>
#include <asio/this_coro.hpp>
#include <asio/use_awaitable.hpp>

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Platform/CurlLibrary.h"
#include "Platform/SocketWatcher.h"
#include "Support/AwaitCallback.h"

namespace corvane {

namespace {

class CurlCategory final : public std::error_category {
public:
    const char* name() const noexcept override { return "curl"; }
    std::string message(int value) const override {
        const auto& curl = CurlLibrary::shared();
        if (!curl) return curl.error();
        return curl->easy_strerror(static_cast<CURLcode>(value));
    }
};

std::error_code errorFor(CURLcode code) {
    switch (code) {
        case CURLE_OPERATION_TIMEDOUT:
            return std::make_error_code(std::errc::timed_out);
        case CURLE_COULDNT_CONNECT:
            return std::make_error_code(std::errc::connection_refused);
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_GOT_NOTHING:
            return std::make_error_code(std::errc::connection_reset);
        default:
            return {static_cast<int>(code), CurlHTTPClient::curlCategory()};
    }
}

// A numeric address a request is pinned to.
struct PinnedAddress {
    int family = AF_UNSPEC;
    std::array<unsigned char, 16> bytes{};
    // As CURLOPT_RESOLVE takes it: an IPv6 address in brackets.
    std::string written;

    static std::optional<PinnedAddress> parse(const std::string& text) {
        PinnedAddress address;
        if (inet_pton(AF_INET, text.c_str(), address.bytes.data()) == 1) {
            address.family = AF_INET;
            address.written = text;
        } else if (inet_pton(AF_INET6, text.c_str(), address.bytes.data()) == 1) {
            address.family = AF_INET6;
            address.written = "[" + text + "]";
        } else {
            return std::nullopt;
        }
        return address;
    }

    bool matches(const curl_sockaddr& socket) const {
        if (socket.family != family) return false;
        if (family == AF_INET && socket.addrlen >= sizeof(sockaddr_in)) {
            const auto* in = reinterpret_cast<const sockaddr_in*>(&socket.addr);
            return std::memcmp(&in->sin_addr, bytes.data(), 4) == 0;
        }
        if (family == AF_INET6 && socket.addrlen >= sizeof(sockaddr_in6)) {
            const auto* in6 = reinterpret_cast<const sockaddr_in6*>(&socket.addr);
            return std::memcmp(&in6->sin6_addr, bytes.data(), 16) == 0;
        }
        return false;
    }
};

// The host and port (written, or the scheme's) curl takes from a URL; nothing when it can't.
std::optional<std::pair<std::string, std::string>> urlHostAndPort(const CurlLibrary& curl,
                                                                  const std::string& url) {
    const std::unique_ptr<CURLU, decltype(CurlLibrary::url_cleanup)> parsed(curl.url(), curl.url_cleanup);
    if (!parsed || curl.url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK)
        return std::nullopt;
    const auto part = [&](CURLUPart which, unsigned flags) -> std::optional<std::string> {
        char* text = nullptr;
        if (curl.url_get(parsed.get(), which, &text, flags) != CURLUE_OK || text == nullptr)
            return std::nullopt;
        std::string value(text);
        curl.free(text);
        return value;
    };
    auto host = part(CURLUPART_HOST, CURLU_PUNYCODE);
    auto port = part(CURLUPART_PORT, CURLU_DEFAULT_PORT);
    if (!host || host->empty() || !port) return std::nullopt;
    return std::pair{std::move(*host), std::move(*port)};
}

// One request in flight. Every curl call and every callback runs on `strand`; the handlers of the
// socket waits and the timer hold the transfer alive until it has finished.
class Transfer : public std::enable_shared_from_this<Transfer> {
public:
    Transfer(const CurlLibrary& curl, asio::any_io_executor executor, std::size_t cap,
             CurlHTTPClient::BodyHandlers handlers)
        : curl_(curl),
          strand_(asio::make_strand(executor)),
          timer_(strand_),
          sockets_(strand_,
                   [this](int socket, SocketWatcher::Readiness readiness, std::error_code error) {
                       if (finished_) return;
                       act(socket, error                                             ? CURL_CSELECT_ERR
                                   : readiness == SocketWatcher::Readiness::readable ? CURL_CSELECT_IN
                                                                                     : CURL_CSELECT_OUT);
                       arm(socket);
                   }),
          cap_(cap),
          handlers_(std::move(handlers)),
          streaming_(static_cast<bool>(handlers_.body)) {}

    ~Transfer() {
        // No callback may reach a transfer that is going away.
        if (multi_) {
            curl_.multi_setopt(multi_, CURLMOPT_SOCKETFUNCTION, static_cast<curl_socket_callback>(nullptr));
            curl_.multi_setopt(multi_, CURLMOPT_TIMERFUNCTION,
                               static_cast<curl_multi_timer_callback>(nullptr));
        }
        sockets_.forgetAll();
        if (easy_ && multi_) curl_.multi_remove_handle(multi_, easy_);
        if (easy_) curl_.easy_cleanup(easy_);
        if (multi_) curl_.multi_cleanup(multi_);
        if (headers_) curl_.slist_free_all(headers_);
        if (resolve_) curl_.slist_free_all(resolve_);
    }

    // Sets up the handles; a failure here is returned at once.
    std::error_code prepare(const HTTPRequest& request, const CurlHTTPClient::Options& options) {
        multi_ = curl_.multi_init();
        easy_ = curl_.easy_init();
        if (!multi_ || !easy_) return errorFor(CURLE_OUT_OF_MEMORY);
        requestBody_ = request.body;

        CURLcode code = CURLE_OK;
        const auto set = [&](CURLoption option, auto value) {
            if (code == CURLE_OK) code = curl_.easy_setopt(easy_, option, value);
        };
        set(CURLOPT_URL, request.url.c_str());
        if (!request.pinnedAddresses.empty()) {
            if (const std::error_code error = pin(request)) return error;
            set(CURLOPT_RESOLVE, resolve_);
            set(CURLOPT_OPENSOCKETFUNCTION, &Transfer::onOpenSocket);
            set(CURLOPT_OPENSOCKETDATA, static_cast<void*>(this));
            set(CURLOPT_NOPROXY, "*");
        }
        set(CURLOPT_PROTOCOLS_STR, options.allowPlainHTTP ? "http,https" : "https");
        set(CURLOPT_REDIR_PROTOCOLS_STR, "https");
        set(CURLOPT_FOLLOWLOCATION, options.followHTTPSRedirects ? 1L : 0L);
        if (options.followHTTPSRedirects) set(CURLOPT_MAXREDIRS, 5L);
        set(CURLOPT_NOSIGNAL, 1L);
        set(CURLOPT_SSL_VERIFYPEER, 1L);
        set(CURLOPT_SSL_VERIFYHOST, 2L);
        if (!options.caFile.empty()) set(CURLOPT_CAINFO, options.caFile.c_str());
        set(CURLOPT_TIMEOUT_MS, static_cast<long>(options.timeout.count()));
        auto connectTimeout = options.timeout;
        if (options.idleTimeout.count() > 0) {
            // Less than a byte a second for that long counts as no more data.
            set(CURLOPT_LOW_SPEED_LIMIT, 1L);
            set(CURLOPT_LOW_SPEED_TIME, static_cast<long>(options.idleTimeout.count()));
            connectTimeout = std::min<std::chrono::milliseconds>(connectTimeout, options.idleTimeout);
        }
        set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectTimeout.count()));
        if (!streaming_) set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(cap_));
        set(CURLOPT_WRITEFUNCTION, &Transfer::onData);
        set(CURLOPT_WRITEDATA, static_cast<void*>(this));
        if (handlers_.head) {
            set(CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
            set(CURLOPT_HEADERDATA, static_cast<void*>(this));
        }
        if (request.method == "POST") {
            set(CURLOPT_POST, 1L);
            set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(requestBody_.size()));
            set(CURLOPT_POSTFIELDS, requestBody_.c_str());
        } else if (request.method == "GET") {
            set(CURLOPT_HTTPGET, 1L);
        } else {
            return std::make_error_code(std::errc::invalid_argument);
        }
        // A token request waits for no "100 Continue".
        headers_ = curl_.slist_append(headers_, "Expect:");
        for (const auto& [name, value] : request.headers) {
            const std::string line = name + ": " + value;
            if (line.find_first_of("\r\n") != std::string::npos)
                return std::make_error_code(std::errc::invalid_argument);
            headers_ = curl_.slist_append(headers_, line.c_str());
        }
        set(CURLOPT_HTTPHEADER, headers_);
        if (code != CURLE_OK) return errorFor(code);

        curl_.multi_setopt(multi_, CURLMOPT_SOCKETFUNCTION, &Transfer::onSocket);
        curl_.multi_setopt(multi_, CURLMOPT_SOCKETDATA, static_cast<void*>(this));
        curl_.multi_setopt(multi_, CURLMOPT_TIMERFUNCTION, &Transfer::onTimer);
        curl_.multi_setopt(multi_, CURLMOPT_TIMERDATA, static_cast<void*>(this));
        return {};
    }

    // Starts the transfer and calls `done` once with its outcome, on the strand.
    void start(std::move_only_function<void()> done) {
        asio::dispatch(strand_, [self = shared_from_this(), done = std::move(done)]() mutable {
            self->done_ = std::move(done);
            if (self->finished_) {
                self->notify();
                return;
            }
            const CURLMcode added = self->curl_.multi_add_handle(self->multi_, self->easy_);
            if (added != CURLM_OK) self->finish(std::unexpected(errorFor(CURLE_FAILED_INIT)));
        });
    }

    // Ends the transfer early with operation_aborted; safe from any thread (also from a body
    // handler: the end comes later, never inside curl's callback), also after the end.
    void cancel() {
        asio::post(strand_, [self = shared_from_this()] {
            if (!self->finished_)
                self->finish(std::unexpected(std::error_code(asio::error::operation_aborted)));
        });
    }

    std::expected<HTTPResponse, std::error_code> takeResult() { return std::move(*result_); }

private:
    // The checked addresses as curl's resolve entries for the URL's own host at its port (written
    // or the scheme's), so that curl asks no resolver for it. A host with a trailing dot gets an
    // entry without it too: curl versions differ in which of the two they look up.
    std::error_code pin(const HTTPRequest& request) {
        for (const std::string& text : request.pinnedAddresses) {
            auto address = PinnedAddress::parse(text);
            if (!address) return std::make_error_code(std::errc::invalid_argument);
            pinned_.push_back(std::move(*address));
        }
        const auto target = urlHostAndPort(curl_, request.url);
        if (!target) return errorFor(CURLE_URL_MALFORMAT);
        std::string addresses;
        for (const PinnedAddress& address : pinned_) {
            if (!addresses.empty()) addresses += ',';
            addresses += address.written;
        }
        std::string host = target->first;
        std::vector<std::string> names = {host};
        if (host.size() > 1 && host.ends_with('.')) names.push_back(host.substr(0, host.size() - 1));
        for (const std::string& name : names) {
            const std::string entry = name + ":" + target->second + ":" + addresses;
            curl_slist* appended = curl_.slist_append(resolve_, entry.c_str());
            if (appended == nullptr) return errorFor(CURLE_OUT_OF_MEMORY);
            resolve_ = appended;
        }
        return {};
    }

    // Opens a socket only towards a pinned address, whatever else curl was given.
    static curl_socket_t onOpenSocket(void* user, curlsocktype, curl_sockaddr* address) {
        const auto* self = static_cast<const Transfer*>(user);
        const bool allowed = std::any_of(self->pinned_.begin(), self->pinned_.end(),
                                         [&](const PinnedAddress& pinned) { return pinned.matches(*address); });
        if (!allowed) return CURL_SOCKET_BAD;
        return ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
    }

    static std::size_t onData(char* data, std::size_t size, std::size_t count, void* user) {
        auto* self = static_cast<Transfer*>(user);
        const std::size_t bytes = size * count;
        if (self->streaming_) {
            self->headArrived();
            self->handlers_.body(std::string_view(data, bytes));
            return bytes;
        }
        if (self->responseBody_.size() + bytes > self->cap_) {
            self->tooLarge_ = true;
            return 0;  // makes curl stop with a write error
        }
        self->responseBody_.append(data, bytes);
        return bytes;
    }

    // A blank line ends a head; interim (1xx) heads are passed over.
    static std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user) {
        auto* self = static_cast<Transfer*>(user);
        const std::string_view line(data, size * count);
        if (line == "\r\n" || line == "\n") {
            long status = 0;
            self->curl_.easy_getinfo(self->easy_, CURLINFO_RESPONSE_CODE, &status);
            if (status >= 200) self->headArrived();
        }
        return size * count;
    }

    void headArrived() {
        if (headSeen_ || !handlers_.head) return;
        headSeen_ = true;
        long status = 0;
        curl_.easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
        handlers_.head(static_cast<int>(status));
    }

    static int onSocket(CURL*, curl_socket_t socket, int what, void* user, void*) {
        auto* self = static_cast<Transfer*>(user);
        if (what == CURL_POLL_REMOVE) {
            self->sockets_.forget(socket);
            return 0;
        }
        if (!self->sockets_.watch(socket, (what & CURL_POLL_IN) != 0, (what & CURL_POLL_OUT) != 0)) return -1;
        self->arm(socket);
        return 0;
    }

    static int onTimer(CURLM*, long timeoutMs, void* user) {
        auto* self = static_cast<Transfer*>(user);
        if (timeoutMs < 0) {
            self->timer_.cancel();
            return 0;
        }
        self->timer_.expires_after(std::chrono::milliseconds(timeoutMs));
        self->timer_.async_wait(
            asio::bind_executor(self->strand_, [self = self->shared_from_this()](std::error_code error) {
                if (error || self->finished_) return;
                self->act(CURL_SOCKET_TIMEOUT, 0);
            }));
        return 0;
    }

    // Waits for the readiness curl asked for on `socket`, unless a wait is already pending.
    void arm(curl_socket_t socket) {
        if (!finished_) sockets_.arm(socket, shared_from_this());
    }

    void act(curl_socket_t socket, int events) {
        int running = 0;
        curl_.multi_socket_action(multi_, socket, events, &running);
        int queued = 0;
        while (CURLMsg* message = curl_.multi_info_read(multi_, &queued)) {
            if (message->msg != CURLMSG_DONE || finished_) continue;
            const CURLcode code = message->data.result;
            if (code == CURLE_OK) {
                if (streaming_) headArrived();
                long status = 0;
                curl_.easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
                finish(HTTPResponse{static_cast<int>(status), std::move(responseBody_)});
            } else {
                finish(std::unexpected(errorFor(tooLarge_ ? CURLE_FILESIZE_EXCEEDED : code)));
            }
        }
    }

    void finish(std::expected<HTTPResponse, std::error_code> result) {
        finished_ = true;
        result_ = std::move(result);
        handlers_ = {};
        timer_.cancel();
        curl_.multi_remove_handle(multi_, easy_);
        sockets_.forgetAll();
        notify();
    }

    void notify() {
        if (done_) {
            auto done = std::move(done_);
            done_ = nullptr;
            done();
        }
    }

    const CurlLibrary& curl_;
    Strand strand_;
    asio::steady_timer timer_;
    SocketWatcher sockets_;
    std::size_t cap_;
    CurlHTTPClient::BodyHandlers handlers_;
    bool streaming_ = false;
    bool headSeen_ = false;
    CURLM* multi_ = nullptr;
    CURL* easy_ = nullptr;
    curl_slist* headers_ = nullptr;
    curl_slist* resolve_ = nullptr;
    std::vector<PinnedAddress> pinned_;
    std::string requestBody_;
    std::string responseBody_;
    bool tooLarge_ = false;
    bool finished_ = false;
    std::optional<std::expected<HTTPResponse, std::error_code>> result_;
    std::move_only_function<void()> done_;
};

// One transfer on the awaiting coroutine's executor; cancelling that coroutine cancels it.
asio::awaitable<std::expected<HTTPResponse, std::error_code>> runTransfer(HTTPRequest request,
                                                                          const CurlHTTPClient::Options& options,
                                                                          CurlHTTPClient::BodyHandlers handlers) {
    const auto& curl = CurlLibrary::shared();
    if (!curl) co_return std::unexpected(errorFor(CURLE_FAILED_INIT));
    const auto executor = co_await asio::this_coro::executor;
    auto transfer =
        std::make_shared<Transfer>(*curl, executor, options.maxResponseBytes, std::move(handlers));
    if (const std::error_code error = transfer->prepare(request, options)) co_return std::unexpected(error);
    auto transferring = awaitCallback([raw = transfer.get()](auto done) { raw->start(std::move(done)); },
                                      [keep = transfer] { keep->cancel(); });
    co_await std::move(transferring);
    co_return transfer->takeResult();
}

}  // namespace

const std::error_category& CurlHTTPClient::curlCategory() {
    static const CurlCategory category;
    return category;
}

CurlHTTPClient::CurlHTTPClient() : CurlHTTPClient(Options{}) {}

CurlHTTPClient::CurlHTTPClient(Options options) : options_(std::move(options)) {}

asio::awaitable<std::expected<HTTPResponse, std::error_code>> CurlHTTPClient::send(HTTPRequest request) {
    co_return co_await runTransfer(std::move(request), options_, {});
}

asio::awaitable<std::expected<int, std::error_code>> CurlHTTPClient::stream(HTTPRequest request,
                                                                              BodyHandlers handlers) {
    auto result = co_await runTransfer(std::move(request), options_, std::move(handlers));
    if (!result) co_return std::unexpected(result.error());
    co_return result->status;
}

}  // namespace corvane
