// The MCP wire on a busy connection: 100,000 JSON-RPC requests as they arrive from a socket (reads
// of 64 KiB), cut into lines by the framer and read into messages. The target for the whole run
// is 200 ms. A second figure adds the success reply written for each request.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <variant>

#include "MCP/JSONRPC.h"
#include "MCP/LineFramer.h"
#include "MCP/MCPJSON.h"

namespace {

using namespace corvane;

// One benchmark iteration handles this many requests, so a run of 200 ms works out at 500,000
// requests per second.
constexpr std::size_t kRequests = 100'000;
constexpr std::size_t kReadSize = 64 * 1024;

// A mix of what an AI app sends: mostly tool calls with arguments, some listings and pings.
std::string makeStream() {
    // The stream is built in full before any timing and depends only on the loop index, so both
    // benchmarks read identical bytes.
    std::string stream;
    for (std::size_t i = 0; i < kRequests; ++i) {
        const std::string id = std::to_string(i);
        switch (i % 4) {
            case 0:
            case 1:
                // Two of every four indexes land here (0 and 1, then 4 and 5), which makes this
                // call half of the stream.
                stream +=
                    R"({"jsonrpc":"2.0","id":)" + id +
                    R"(,"method":"tools/call","params":{"name":"list_messages","arguments":{"mailbox":"INBOX/Receipts","limit":25,"unread_only":true,"since":"2026-11-01"}}})";
                break;
            case 2:
                stream +=
                    R"({"jsonrpc":"2.0","id":")" + id +
                    R"(","method":"tools/call","params":{"name":"archive","arguments":{"message_ids":["9f1c2b3a-4d5e-4f60-8172-93a4b5c6d7e8/42/INBOX","9f1c2b3a-4d5e-4f60-8172-93a4b5c6d7e8/43/INBOX"]}}})";
                break;
            default:
                stream += R"({"jsonrpc":"2.0","id":)" + id + R"(,"method":"tools/list"})";
        }
        stream += "\r\n";
    }
    return stream;
}

// Feeds the stream to one framer in chunks and returns how many requests came out. The callback is
// a template parameter, so it adds no type-erased call to the measured work.
template <class OnRequest>
std::size_t frameAndParse(std::string_view stream, OnRequest onRequest) {
    // The framer outlives the chunk loop because a read of 65,536 bytes can end in the middle of a
    // line, whose rest comes with the next chunk.
    LineFramer framer;
    std::size_t requests = 0;
    for (std::size_t pos = 0; pos < stream.size(); pos += kReadSize) {
        // substr clamps its length, so the last chunk may be shorter than kReadSize.
        for (const auto& item : framer.append(stream.substr(pos, kReadSize))) {
            const JSONRPC::ParseResult parsed = JSONRPC::parse(item.text);
            const auto* message = std::get_if<JSONRPC::Message>(&parsed);
            // Text that does not parse into a message is passed over uncounted, as is a message
            // that is not a request. The callers notice either through the returned total.
            if (message == nullptr) continue;
            if (const auto* request = std::get_if<JSONRPC::Request>(message)) {
                onRequest(*request);
                ++requests;
            }
        }
    }
    return requests;
}

void BM_FrameAndParse100kRequests(benchmark::State& state) {
    const std::string stream = makeStream();
    for (auto _ : state) {
        // DoNotOptimize keeps the compiler from dropping the parsed result as unused. The count is
        // checked so that a run that lost requests is reported as an error.
        const std::size_t requests = frameAndParse(
            stream, [](const JSONRPC::Request& request) { benchmark::DoNotOptimize(request.method.data()); });
        if (requests != kRequests) state.SkipWithError("not every request was read");
    }
    state.counters["MB"] = static_cast<double>(stream.size()) / 1e6;
    // The invariant rate multiplies the value by the iterations and divides by the elapsed time,
    // so it stays per second however many iterations run.
    state.counters["requests_per_s"] =
        benchmark::Counter(static_cast<double>(kRequests), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_FrameParseAndReply100kRequests(benchmark::State& state) {
    const std::string stream = makeStream();
    // Built once outside the loop: the replies share this result, and the timing covers writing it
    // out but not creating it.
    const MCPJSON result =
        MCPJSON::object({{"content", MCPJSON::array({MCPJSON::object({{"type", "text"}, {"text", "ok"}})})},
                         {"isError", false}});
    for (auto _ : state) {
        std::size_t bytes = 0;
        const std::size_t requests = frameAndParse(stream, [&](const JSONRPC::Request& request) {
            // Adds one byte per reply for the line end. Summing the sizes gives the replies a use,
            // so they can't be optimised away.
            bytes += JSONRPC::response(request.id, result).size() + 1;
        });
        benchmark::DoNotOptimize(bytes);
        if (requests != kRequests) state.SkipWithError("not every request was read");
    }
}

}  // namespace

// Real time makes the wall clock, not CPU time, decide the iteration count and the rates.
BENCHMARK(BM_FrameAndParse100kRequests)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FrameParseAndReply100kRequests)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
