#include "Platform/DNSResolver.h"

#include <ares.h>

#include <asio/bind_executor.hpp>
#include <asio/dispatch.hpp>
#include <asio/steady_timer.hpp>
#include <asio/strand.hpp>
#include <asio/this_coro.hpp>
#include <asio/use_awaitable.hpp>

#include <sys/time.h>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "Platform/DNSAnswer.h"
#include "Platform/SocketWatcher.h"
#include "Support/AwaitCallback.h"
#include "Support/DomainName.h"

namespace corvane {

namespace {

void initialiseAresOnce() {
    static std::once_flag once;
    std::call_once(once, [] { ares_library_init(ARES_LIB_INIT_ALL); });
}

constexpr int kClassIN = 1;

// One query in flight on its own c-ares channel. Every c-ares call and callback runs on
// `strand_`; the handlers of the socket waits and timers hold the query alive until it ends.
class Query : public std::enable_shared_from_this<Query> {
public:
    explicit Query(asio::any_io_executor executor)
        : strand_(asio::make_strand(executor)),
          timer_(strand_),
          deadline_(strand_),
          sockets_(strand_, [this](int socket, SocketWatcher::Readiness readiness, std::error_code) {
              if (ended_) return;
              // An error on the socket is left for c-ares to find when it reads or writes.
              const bool read = readiness == SocketWatcher::Readiness::readable;
              ares_process_fd(channel_, read ? socket : ARES_SOCKET_BAD, read ? ARES_SOCKET_BAD : socket);
              changed_ = true;
              afterAction();
          }) {}

    ~Query() {
        sockets_.forgetAll();
        if (channel_) ares_destroy(channel_);
    }

    // Sets up the channel; false when c-ares cannot (the query then gives an empty answer).
    bool prepare(const DNSResolver::Options& options) {
        ares_options settings{};
        settings.timeout = static_cast<int>(options.timeout.count());
        settings.tries = options.tries;
        settings.sock_state_cb = &Query::onSocketState;
        settings.sock_state_cb_data = this;
        const int mask = ARES_OPT_TIMEOUTMS | ARES_OPT_TRIES | ARES_OPT_SOCK_STATE_CB;
        if (ares_init_options(&channel_, &settings, mask) != ARES_SUCCESS) {
            channel_ = nullptr;
            return false;
        }
        if (!options.servers.empty()) {
            std::string list;
            for (const std::string& server : options.servers) {
                if (!list.empty()) list += ',';
                list += server;
            }
            if (ares_set_servers_ports_csv(channel_, list.c_str()) != ARES_SUCCESS) return false;
        }
        deadlineAfter_ = options.deadline;
        return true;
    }

    // Sends the query and calls `done` once it has ended, on the strand.
    void start(std::string name, int type, std::move_only_function<void()> done) {
        asio::dispatch(strand_, [self = shared_from_this(), name = std::move(name), type,
                                 done = std::move(done)]() mutable {
            self->done_ = std::move(done);
            self->deadline_.expires_after(self->deadlineAfter_);
            self->deadline_.async_wait(asio::bind_executor(self->strand_, [self](std::error_code error) {
                if (!error && !self->ended_) self->abandon();
            }));
            ares_query(self->channel_, name.c_str(), kClassIN, type, &Query::onAnswer, self.get());
            self->afterAction();
        });
    }

    // Ends the query early with an empty answer; safe from any thread, also after the end.
    void cancel() {
        asio::dispatch(strand_, [self = shared_from_this()] {
            if (!self->ended_) self->abandon();
        });
    }

    std::vector<unsigned char> takeAnswer() { return std::move(answer_); }

private:
    static void onAnswer(void* user, int status, int, unsigned char* answer, int length) {
        auto* self = static_cast<Query*>(user);
        if (self->answered_) return;
        self->answered_ = true;
        if (status == ARES_SUCCESS && answer && length > 0) self->answer_.assign(answer, answer + length);
    }

    static void onSocketState(void* user, ares_socket_t socket, int readable, int writable) {
        auto* self = static_cast<Query*>(user);
        if (!readable && !writable) {
            self->sockets_.forget(socket);
            return;
        }
        // Unwatchable: the time-outs still end the query.
        if (!self->sockets_.watch(socket, readable != 0, writable != 0)) return;
        // Armed after the c-ares call that reported it has returned.
        self->changed_ = true;
    }

    // After every call into c-ares: finish when the answer is in, else follow its sockets and
    // its next time-out.
    void afterAction() {
        if (answered_) {
            end();
            return;
        }
        if (changed_) {
            changed_ = false;
            sockets_.armAll(shared_from_this());
        }
        timeval wait{};
        if (ares_timeout(channel_, nullptr, &wait) == nullptr) {
            timer_.cancel();
            return;
        }
        timer_.expires_after(std::chrono::seconds(wait.tv_sec) + std::chrono::microseconds(wait.tv_usec));
        timer_.async_wait(asio::bind_executor(strand_, [self = shared_from_this()](std::error_code error) {
            if (error || self->ended_) return;
            ares_process_fd(self->channel_, ARES_SOCKET_BAD, ARES_SOCKET_BAD);
            self->afterAction();
        }));
    }

    // Gives up: c-ares ends the query (its callback sees ARES_ECANCELLED) and the answer is empty.
    void abandon() {
        ares_cancel(channel_);
        answered_ = true;
        answer_.clear();
        end();
    }

    void end() {
        if (ended_) return;
        ended_ = true;
        timer_.cancel();
        deadline_.cancel();
        sockets_.forgetAll();
        if (done_) {
            auto done = std::move(done_);
            done_ = nullptr;
            done();
        }
    }

    Strand strand_;
    asio::steady_timer timer_;
    asio::steady_timer deadline_;
    SocketWatcher sockets_;
    std::chrono::milliseconds deadlineAfter_{15000};
    ares_channel channel_ = nullptr;
    bool changed_ = false;
    bool answered_ = false;
    bool ended_ = false;
    std::vector<unsigned char> answer_;
    std::move_only_function<void()> done_;
};

}  // namespace

DNSResolver::DNSResolver() : DNSResolver(Options{}) {}

DNSResolver::DNSResolver(Options options) : options_(std::move(options)) { initialiseAresOnce(); }

asio::awaitable<std::vector<unsigned char>> DNSResolver::query(std::string name, int type) const {
    auto ascii = DomainName::asciiForm(name);
    // c-ares takes the name as a C string.
    if (!ascii || ascii->empty() || ascii->find('\0') != std::string::npos)
        co_return std::vector<unsigned char>{};
    const auto executor = co_await asio::this_coro::executor;
    auto query = std::make_shared<Query>(executor);
    if (!query->prepare(options_)) co_return std::vector<unsigned char>{};
    // Cancelling the awaiting coroutine cancels the query.
    auto asking = awaitCallback(
        [raw = query.get(), name = std::move(*ascii), type](auto done) mutable {
            raw->start(std::move(name), type, std::move(done));
        },
        [keep = query] { keep->cancel(); });
    co_await std::move(asking);
    co_return query->takeAnswer();
}

asio::awaitable<std::vector<MXRecords::MXRecord>> DNSResolver::lookupMX(std::string domain) const {
    auto asking = query(std::move(domain), DNSAnswer::typeMX);
    const std::vector<unsigned char> answer = co_await std::move(asking);
    co_return DNSAnswer::mxRecords(answer);
}

asio::awaitable<std::vector<SRVRecord>> DNSResolver::lookupSRV(std::string name) const {
    auto asking = query(std::move(name), DNSAnswer::typeSRV);
    const std::vector<unsigned char> answer = co_await std::move(asking);
    co_return DNSAnswer::srvRecords(answer);
}

}  // namespace corvane
