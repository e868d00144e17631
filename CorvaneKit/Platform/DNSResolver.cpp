#include "Platform/DNSResolver.h"

#include <ares.h>

#include <asio/associated_cancellation_slot.hpp>
#include <asio/async_result.hpp>
#include <asio/bind_executor.hpp>
#include <asio/dispatch.hpp>
#include <asio/posix/stream_descriptor.hpp>
#include <asio/post.hpp>
#include <asio/steady_timer.hpp>
#include <asio/strand.hpp>
#include <asio/this_coro.hpp>
#include <asio/use_awaitable.hpp>

#include <sys/time.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "Platform/DNSAnswer.h"
#include "Support/DomainName.h"

namespace corvane {

namespace {

void initialiseAresOnce() {
    static std::once_flag once;
    std::call_once(once, [] { ares_library_init(ARES_LIB_INIT_ALL); });
}

constexpr int kClassIN = 1;

using QueryStrand = asio::strand<asio::any_io_executor>;

// One query in flight on its own c-ares channel. Every c-ares call and callback runs on
// `strand_`; the handlers of the socket waits and timers hold the query alive until it ends.
class Query : public std::enable_shared_from_this<Query> {
public:
    explicit Query(asio::any_io_executor executor)
        : strand_(asio::make_strand(executor)), timer_(strand_), deadline_(strand_) {}

    ~Query() {
        // Never let a descriptor close a socket that belongs to c-ares.
        for (auto& [socket, watch] : sockets_) watch.descriptor->release();
        sockets_.clear();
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
    struct Watch {
        std::unique_ptr<asio::posix::stream_descriptor> descriptor;
        bool readable = false;
        bool writable = false;
        std::uint64_t generation = 0;
        bool readPending = false;
        bool writePending = false;
    };

    static void onAnswer(void* user, int status, int, unsigned char* answer, int length) {
        auto* self = static_cast<Query*>(user);
        if (self->answered_) return;
        self->answered_ = true;
        if (status == ARES_SUCCESS && answer && length > 0) self->answer_.assign(answer, answer + length);
    }

    static void onSocketState(void* user, ares_socket_t socket, int readable, int writable) {
        auto* self = static_cast<Query*>(user);
        if (!readable && !writable) {
            if (const auto found = self->sockets_.find(socket); found != self->sockets_.end()) {
                found->second.descriptor->release();
                self->sockets_.erase(found);
            }
            return;
        }
        auto [found, inserted] = self->sockets_.try_emplace(socket);
        Watch& watch = found->second;
        if (inserted) {
            watch.descriptor = std::make_unique<asio::posix::stream_descriptor>(self->strand_);
            std::error_code error;
            watch.descriptor->assign(socket, error);
            watch.generation = ++self->nextGeneration_;
            if (error) {
                // Unwatchable: the time-outs still end the query.
                watch.descriptor->release();
                self->sockets_.erase(found);
                return;
            }
        }
        watch.readable = readable != 0;
        watch.writable = writable != 0;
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
            for (auto& [socket, watch] : sockets_) arm(socket);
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

    // Waits for the readiness c-ares asked for on `socket`, unless a wait is already pending.
    void arm(ares_socket_t socket) {
        const auto found = sockets_.find(socket);
        if (found == sockets_.end() || ended_) return;
        Watch& watch = found->second;
        const std::uint64_t generation = watch.generation;
        const auto wait = [&](asio::posix::descriptor_base::wait_type type, bool& pending) {
            pending = true;
            watch.descriptor->async_wait(
                type, asio::bind_executor(strand_, [self = shared_from_this(), socket, generation,
                                                    type](std::error_code error) {
                    const auto again = self->sockets_.find(socket);
                    // A socket c-ares has since closed (or reopened under the same number).
                    if (again == self->sockets_.end() || again->second.generation != generation) return;
                    const bool read = type == asio::posix::descriptor_base::wait_read;
                    (read ? again->second.readPending : again->second.writePending) = false;
                    if (self->ended_) return;
                    // An error on the socket is left for c-ares to find when it reads or writes.
                    (void)error;
                    ares_process_fd(self->channel_, read ? socket : ARES_SOCKET_BAD,
                                    read ? ARES_SOCKET_BAD : socket);
                    self->changed_ = true;
                    self->afterAction();
                }));
        };
        if (watch.readable && !watch.readPending)
            wait(asio::posix::descriptor_base::wait_read, watch.readPending);
        if (watch.writable && !watch.writePending)
            wait(asio::posix::descriptor_base::wait_write, watch.writePending);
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
        for (auto& [socket, watch] : sockets_) watch.descriptor->release();
        sockets_.clear();
        if (done_) {
            auto done = std::move(done_);
            done_ = nullptr;
            done();
        }
    }

    QueryStrand strand_;
    asio::steady_timer timer_;
    asio::steady_timer deadline_;
    std::chrono::milliseconds deadlineAfter_{15000};
    ares_channel channel_ = nullptr;
    std::map<ares_socket_t, Watch> sockets_;
    std::uint64_t nextGeneration_ = 0;
    bool changed_ = false;
    bool answered_ = false;
    bool ended_ = false;
    std::vector<unsigned char> answer_;
    std::move_only_function<void()> done_;
};

// Completes when the query has ended; cancelling the awaiting coroutine cancels it.
struct QueryWait {
    Query* query;
    std::string* name;
    int type;

    template <typename Handler>
    void operator()(Handler handler) const {
        auto slot = asio::get_associated_cancellation_slot(handler);
        if (slot.is_connected()) {
            slot.assign([keep = query->shared_from_this()](asio::cancellation_type_t kind) {
                if (kind != asio::cancellation_type::none) keep->cancel();
            });
        }
        query->start(std::move(*name), type, [handler = std::move(handler)]() mutable {
            // Resume the caller on its own executor, never inside the query's strand.
            asio::post(std::move(handler));
        });
    }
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
    Query* raw = query.get();
    std::string* rawName = &*ascii;
    // Only trivially destructible values inside the co_await expression (see Support/Strand.h).
    co_await asio::async_initiate<decltype(asio::use_awaitable), void()>(QueryWait{raw, rawName, type},
                                                                         asio::use_awaitable);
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
