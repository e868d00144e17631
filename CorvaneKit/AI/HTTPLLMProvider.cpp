/*
 * Talks to a language model over HTTP, either streaming a completion or listing the models. For a
 * stream, a coroutine on its own strand reads the response line by line, feeds the lines to the
 * event parser and passes the text on through the continuation; LLMWire builds the requests and
 * reads the provider's formats. Failures reach the reader as the end of the stream, and a stream
 * that ends early cancels the coroutine.
 */
#include "AI/HTTPLLMProvider.h"

#include <asio/bind_cancellation_slot.hpp>
#include <asio/cancellation_signal.hpp>
#include <asio/co_spawn.hpp>
#include <asio/error.hpp>
#include <asio/post.hpp>
#include <asio/strand.hpp>
#include <asio/this_coro.hpp>

#include <cstddef>

#include "AI/LLMWire.h"
#include "AI/SSEParser.h"
#include "Support/Strand.h"
#include "Support/Text.h"

namespace corvane {

namespace {

using Chunks = LLMStream<std::string>::Continuation;

// How much of an error body is read, and how much of a body without events is kept.
constexpr std::size_t errorBodyCharacters = 4001;
// Tested before a line is added, so the line that crosses the limit is still kept whole.
constexpr std::size_t rawBodyCharacters = 1'000'000;

bool isSuccess(int status) { return status >= 200 && status <= 299; }

// Yields the text one event carries, if any; false, with the stream finished, when the event
// holds an error.
bool deliver(LLMProviderKind kind, std::string_view data, const Chunks& chunks) {
    // Two layers: the outer one holds an error, the inner one is empty for an event that carries
    // no text. Such an event yields nothing and the stream goes on.
    auto delta = LLMWire::streamDelta(kind, data);
    if (!delta) {
        chunks.finish(std::move(delta.error()));
        return false;
    }
    if (*delta) chunks.yield(std::move(**delta));
    return true;
}

// The producing task of one stream.
asio::awaitable<void> produce(LLMSettings settings, std::optional<std::string> apiKey,
                              std::shared_ptr<LLMHTTPTransport> transport, LLMRequest request,
                              Chunks chunks) {
    const LLMFailure cancelled = std::error_code(asio::error::operation_aborted);
    try {
        const auto http = LLMWire::request(settings, apiKey, request.redacted(), true);
        if (!http) {
            chunks.finish(http.error());
            co_return;
        }
        auto sending = transport->lines(*http);
        auto response = co_await std::move(sending);
        if (!response) {
            chunks.finish(std::move(response.error()));
            co_return;
        }
        LLMStream<std::string>& lines = response->lines;
        // Whether this task was cancelled: a cancelled wait ends the line stream like its end.
        const auto cancellation = co_await asio::this_coro::cancellation_state;
        const auto stopped = [&] {
            return cancellation.cancelled() != asio::cancellation_type::none || chunks.isTerminated();
        };

        if (!isSuccess(response->status)) {
            std::string body;
            std::size_t characters = 0;
            // Stops at the limit or at the end of the body, whichever comes first. Lines are added
            // whole, so the text can run past the limit.
            while (characters < errorBodyCharacters) {
                auto line = co_await lines.next();
                if (stopped()) {
                    chunks.finish(cancelled);
                    co_return;
                }
                if (!line) break;
                if (!*line) {
                    chunks.finish(std::move(line->error()));
                    co_return;
                }
                const std::string piece = **line + "\n";
                characters += text::characterCount(piece);  // a line feed always ends a character
                body += piece;
            }
            // The dereference relies on LLMWire::error giving a failure for every status outside
            // 200 to 299.
            chunks.finish(*LLMWire::error(response->status, body));
            co_return;
        }

        SSEParser parser;
        std::string raw;
        std::size_t rawCharacters = 0;
        bool dispatched = false;
        while (true) {
            auto line = co_await lines.next();
            // This has to come before the test for the end: a cancelled wait also gives no line,
            // and would otherwise pass for a complete answer.
            if (stopped()) {
                chunks.finish(cancelled);
                co_return;
            }
            if (!line) break;
            if (!*line) {
                chunks.finish(std::move(line->error()));
                co_return;
            }
            const std::optional<SSEEvent> event = parser.feed(**line);
            // Until a first event has been delivered the lines are also kept as plain text, in
            // case the body turns out to hold no events at all.
            if (!event && !dispatched && rawCharacters < rawBodyCharacters) {
                const std::string piece = **line + "\n";
                rawCharacters += text::characterCount(piece);
                raw += piece;
            }
            if (event) {
                // On an error deliver() has already finished the stream, so there is only the
                // return left.
                if (!deliver(settings.kind, event->data, chunks)) co_return;
                dispatched = true;
            }
        }

        // Data lines still waiting mean that the body ended inside an event. The dereference of
        // the result below depends on this test.
        if (!parser.dataLines.empty()) {
            // The last event, not closed by a blank line.
            const std::optional<SSEEvent> last = parser.finish();
            if (!deliver(settings.kind, last->data, chunks)) co_return;
        } else if (!dispatched && !raw.empty()) {
            // A server that ignored the stream request and answered in one piece.
            auto text = LLMWire::completionText(settings.kind, raw);
            if (!text) {
                chunks.finish(std::move(text.error()));
                co_return;
            }
            chunks.yield(std::move(*text));
        }
        chunks.finish();
    } catch (const std::system_error& error) {
        // Transport and asio errors thrown as exceptions keep their code; anything else thrown is
        // reported as a cancellation.
        chunks.finish(error.code());
    } catch (...) {
        chunks.finish(cancelled);
    }
}

}  // namespace

HTTPLLMProvider::HTTPLLMProvider(LLMSettings settings, std::optional<std::string> apiKey,
                                 std::shared_ptr<LLMHTTPTransport> transport)
    : settings_(std::move(settings)), apiKey_(std::move(apiKey)), transport_(std::move(transport)) {}

// The task gets its own copies of the settings and key and a share of the transport, so the stream
// may outlive this provider.
LLMStream<std::string> HTTPLLMProvider::stream(const asio::any_io_executor& executor,
                                               LLMRequest request) const {
    // Two ends of one stream: the caller reads from the first, while the task writes to copies of
    // the second.
    auto [stream, chunks] = LLMStream<std::string>::make();
    // A cancellation signal may not be used from two threads at once, so the task and the emit
    // below share this strand.
    const Strand strand = asio::make_strand(executor);
    auto signal = std::make_shared<asio::cancellation_signal>();
    // The signal lives as long as the task: its end handler holds it.
    asio::co_spawn(strand, produce(settings_, apiKey_, transport_, std::move(request), chunks),
                   asio::bind_cancellation_slot(signal->slot(), [signal](std::exception_ptr) {}));
    // The stream's end, for whatever reason, cancels the producing task on its own strand.
    chunks.onTermination([strand, signal] {
        // Posted, because the stream may end on another thread. The lambda holds the signal, which
        // therefore still exists if the task has finished first.
        asio::post(strand, [signal] { signal->emit(asio::cancellation_type::terminal); });
    });
    // A structured binding is not moved implicitly on return, so the move is spelled out.
    return std::move(stream);
}

// The coroutine starts only when awaited, so the provider must still exist then.
asio::awaitable<std::expected<std::vector<std::string>, LLMFailure>> HTTPLLMProvider::listModels() const {
    const auto http = LLMWire::modelsRequest(settings_, apiKey_);
    if (!http) co_return std::unexpected(http.error());
    // From here on no member is read; this share keeps the transport alive while the request is
    // under way.
    const std::shared_ptr<LLMHTTPTransport> transport = transport_;
    auto fetching = transport->data(*http);
    auto response = co_await std::move(fetching);
    if (!response) co_return std::unexpected(std::move(response.error()));
    // An accepted status gives no error here, and the body then goes on to be read as the list of
    // models.
    if (auto error = LLMWire::error(response->status, response->body))
        co_return std::unexpected(std::move(*error));
    auto names = LLMWire::modelIDs(response->body);
    if (!names) co_return std::unexpected(names.error());
    co_return std::move(*names);
}

}  // namespace corvane
