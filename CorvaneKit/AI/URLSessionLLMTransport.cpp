/*
 * Carries model requests over libcurl, either as a stream of lines or as one whole answer. For a
 * stream, lines() starts readBody on a strand of its own and waits for the status through a shared
 * Head; the body's lines then flow through the stream the caller gets back. The reading task holds
 * the Session by shared pointer, so it can finish after the transport is gone, and the session's
 * table of cancel functions is how the destructor reaches it. Failures on both routes go through
 * transportError.
 */
#include "AI/URLSessionLLMTransport.h"

#include <asio/bind_cancellation_slot.hpp>
#include <asio/cancellation_signal.hpp>
#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/error.hpp>
#include <asio/post.hpp>
#include <asio/strand.hpp>
#include <asio/this_coro.hpp>

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>

#include "AI/LLMEndpointPolicy.h"
#include "Support/AwaitCallback.h"
#include "Support/Cancellation.h"
#include "Support/Strand.h"
#include "Support/Text.h"
#include "Support/URLComponents.h"

namespace corvane {

// What the transport's streams share with it: the client settings and a way to cancel the
// streams still running when the transport goes.
struct URLSessionLLMTransport::Session {
    CurlHTTPClient::Options options;
    std::mutex mutex;
    std::uint64_t nextID = 0;
    std::map<std::uint64_t, std::function<void()>> running;

    CurlHTTPClient::Options optionsFor(const LLMHTTPRequest& request) const {
        CurlHTTPClient::Options out = options;
        // A request can shorten the wait for data but not lengthen it: with 30 s configured, a
        // request asking for 10 s gets 10 and one asking for 60 s keeps 30.
        if (request.timeout.count() > 0) out.idleTimeout = std::min(out.idleTimeout, request.timeout);
        return out;
    }
    std::uint64_t add(std::function<void()> cancel) {
        std::lock_guard lock(mutex);
        running.emplace(nextID, std::move(cancel));
        return nextID++;
    }
    void remove(std::uint64_t id) {
        std::lock_guard lock(mutex);
        running.erase(id);
    }
    void cancelAll() {
        std::map<std::uint64_t, std::function<void()>> all;
        {
            std::lock_guard lock(mutex);
            // The table is emptied under the lock and the functions run after it is released, so
            // cancelling cannot deadlock with a task that calls remove(); its erase then simply
            // finds nothing.
            all.swap(running);
        }
        for (auto& [id, cancel] : all) cancel();
    }
};

namespace {

// The head of a streamed answer, handed from the reading task to the waiting lines() call.
struct Head {
    std::mutex mutex;
    std::optional<std::expected<int, LLMFailure>> result;
    std::move_only_function<void()> wake;

    void set(std::expected<int, LLMFailure> value) {
        std::move_only_function<void()> waiter;
        {
            std::lock_guard lock(mutex);
            // The first value wins, because the waiter may already be reading the result without
            // the lock.
            if (result) return;
            result = std::move(value);
            waiter = std::move(wake);
        }
        if (waiter) waiter();
    }
};

// Feeds the body's lines into `lines` until the transfer ends; reports the head (or the failure
// that came instead) through `head`. A line longer than a whole answer may be (the client's
// maxResponseBytes) stops the transfer through `stop` and ends the stream as an over-long answer
// does, so that a server that never sends a line feed cannot fill the memory.
asio::awaitable<void> readBody(std::shared_ptr<URLSessionLLMTransport::Session> session, std::uint64_t id,
                               LLMHTTPRequest request, LLMStream<std::string>::Continuation lines,
                               std::shared_ptr<Head> head, std::function<void()> stop) {
    std::optional<std::error_code> failure;
    bool headSeen = false;
    bool overlong = false;
    std::string pending;
    try {
        const CurlHTTPClient::Options options = session->optionsFor(request);
        const std::size_t maxLineBytes = options.maxResponseBytes;
        CurlHTTPClient client(options);
        CurlHTTPClient::BodyHandlers handlers;
        handlers.head = [&](int status) {
            headSeen = true;
            head->set(status);
        };
        handlers.body = [&](std::string_view bytes) {
            while (!bytes.empty() && !overlong) {
                const std::size_t feed = bytes.find('\n');
                const std::size_t piece = feed == std::string_view::npos ? bytes.size() : feed;
                // Written as a subtraction that cannot wrap, because pending never grows past the
                // bound. With a bound of 10 and 8 bytes pending, a piece of 2 still fits and one
                // of 3 ends the stream.
                if (piece > maxLineBytes - pending.size()) {
                    overlong = true;
                    std::string().swap(pending);
                    stop();
                    break;
                }
                pending.append(bytes.substr(0, piece));
                if (feed == std::string_view::npos) break;
                // Repair waits for the whole line, since a character's bytes may be split between
                // two calls of this handler. Only the line feed is cut off, so a carriage return
                // before it stays in the line.
                lines.yield(text::repairUtf8(pending));
                pending.clear();
                bytes.remove_prefix(feed + 1);
            }
        };
        auto streaming = client.stream(request, std::move(handlers));
        auto result = co_await std::move(streaming);
        if (!result) failure = result.error();
    } catch (const std::system_error& error) {
        // Whatever is thrown becomes a failure code, so the steps below still run and neither the
        // waiting lines() call nor the stream's reader is left hanging.
        failure = error.code();
    } catch (...) {
        failure = std::make_error_code(std::errc::io_error);
    }
    // stop() ends the transfer as a cancellation, so the real reason replaces that code here;
    // otherwise transportError would report operation_aborted.
    if (overlong) failure = std::error_code(CURLE_FILESIZE_EXCEEDED, CurlHTTPClient::curlCategory());
    session->remove(id);
    // Without a head the caller is still waiting in lines(), so the failure goes there and not
    // into the stream. A transfer that ended with neither head nor error counts as a protocol
    // error.
    if (!headSeen) {
        head->set(std::unexpected(URLSessionLLMTransport::transportError(
            failure.value_or(std::make_error_code(std::errc::protocol_error)), request)));
        co_return;
    }
    if (failure) {
        lines.finish(URLSessionLLMTransport::transportError(*failure, request));
        co_return;
    }
    // A last line without a line feed is still delivered, while an empty remainder yields nothing.
    // After a failure this point is not reached, so a line cut short is dropped.
    if (!pending.empty()) lines.yield(text::repairUtf8(pending));
    lines.finish();
}

bool meansUnreachable(const std::error_code& error) {
    if (error == std::errc::connection_refused || error == std::errc::connection_reset ||
        error == std::errc::timed_out || error == std::errc::network_unreachable ||
        error == std::errc::host_unreachable)
        return true;
    // The same number means different things in different categories: 7 is CURLE_COULDNT_CONNECT
    // for libcurl but an unrelated errno elsewhere, so the switch may only see curl's own codes.
    if (error.category() != CurlHTTPClient::curlCategory()) return false;
    switch (static_cast<CURLcode>(error.value())) {
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_CONNECT:
        case CURLE_PARTIAL_FILE:  // the connection went away before the body's end
        case CURLE_OPERATION_TIMEDOUT:
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_GOT_NOTHING:
            return true;
        default:
            return false;
    }
}

}  // namespace

URLSessionLLMTransport::URLSessionLLMTransport(double timeout) : session_(std::make_shared<Session>()) {
    session_->options = clientOptions(timeout);
}

URLSessionLLMTransport::~URLSessionLLMTransport() { session_->cancelAll(); }

CurlHTTPClient::Options URLSessionLLMTransport::clientOptions(double timeout) {
    // NaN, infinity and anything under a second become 1, and the cap of a week keeps the integer
    // conversions below in range. A timeout of 1.2 gives an idle limit of 2 s, being rounded up,
    // and a whole limit of 180 s.
    if (!std::isfinite(timeout) || timeout < 1) timeout = 1;
    timeout = std::min(timeout, 7.0 * 24 * 3600);
    CurlHTTPClient::Options options;
    options.allowPlainHTTP = true;
    options.idleTimeout = std::chrono::seconds(static_cast<std::int64_t>(std::ceil(timeout)));
    options.timeout = std::chrono::milliseconds(static_cast<std::int64_t>(std::max(180.0, timeout) * 1000));
    // Model lists are small; this only stops a server that never ends its answer.
    options.maxResponseBytes = 16 * 1024 * 1024;
    return options;
}

LLMFailure URLSessionLLMTransport::transportError(const std::error_code& error,
                                                  const LLMHTTPRequest& request) {
    if (isCancellation(error)) return std::error_code(asio::error::operation_aborted);
    if (!meansUnreachable(error)) return error;
    std::optional<std::string> host;
    if (const auto url = URLComponents::parse(request.url)) host = LLMEndpointPolicy::hostOf(*url);
    return LLMError::unreachable(host && !host->empty() ? *host : "the server");
}

asio::awaitable<std::expected<LLMHTTPTransport::Lines, LLMFailure>> URLSessionLLMTransport::lines(
    LLMHTTPRequest request) {
    // With its own copy of the pointer, the call no longer touches the transport once it has
    // begun, so the transport may be destroyed while it waits.
    const std::shared_ptr<Session> session = session_;
    const auto executor = co_await asio::this_coro::executor;
    const Strand strand = asio::make_strand(executor);
    auto [stream, continuation] = LLMStream<std::string>::make();
    auto head = std::make_shared<Head>();
    // The reading task is cancelled on its own strand, from wherever the request comes.
    auto signal = std::make_shared<asio::cancellation_signal>();
    // Emitting a cancellation_signal while its slot is in use on another thread is a data race,
    // hence the post to the reader's strand. The destructor, an over-long line, the end of the
    // stream and the wait below all share this function.
    const std::function<void()> cancelReading = [strand, signal] {
        asio::post(strand, [signal] { signal->emit(asio::cancellation_type::terminal); });
    };
    // Registered before the task starts, because the task removes this id when it ends.
    const std::uint64_t id = session->add(cancelReading);
    // The signal lives as long as the task: its end handler holds it.
    asio::co_spawn(strand, readBody(session, id, request, continuation, head, cancelReading),
                   asio::bind_cancellation_slot(signal->slot(), [signal](std::exception_ptr) {}));
    continuation.onTermination(cancelReading);

    auto waiting = awaitCallback(
        [head](std::move_only_function<void()> done) {
            {
                std::lock_guard lock(head->mutex);
                // Checking and storing happen under the mutex that set() takes, so a head arriving
                // in between is not missed. If it is already there, done() runs at once, after the
                // lock is released.
                if (!head->result) {
                    head->wake = std::move(done);
                    return;
                }
            }
            done();
        },
        cancelReading);
    co_await std::move(waiting);
    std::expected<int, LLMFailure> status = std::move(*head->result);
    if (!status) co_return std::unexpected(std::move(status.error()));
    // Every HTTP status that arrives is a success here, error statuses included; judging it is
    // left to the caller.
    co_return Lines{*status, std::move(stream)};
}

asio::awaitable<std::expected<LLMHTTPTransport::Data, LLMFailure>> URLSessionLLMTransport::data(
    LLMHTTPRequest request) {
    const std::shared_ptr<Session> session = session_;
    // This transfer is not entered in the session's table, so the transport's destructor does not
    // cancel it.
    CurlHTTPClient client(session->optionsFor(request));
    auto sending = client.send(request);
    auto result = co_await std::move(sending);
    if (!result) co_return std::unexpected(transportError(result.error(), request));
    co_return Data{result->status, std::move(result->body)};
}

}  // namespace corvane
