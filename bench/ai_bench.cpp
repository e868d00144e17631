// Decoding a streamed model answer as the provider does: the body cut into lines, the lines fed
// to the server-sent events parser, and each event's data read as a text delta. A long answer
// is a few thousand events of a few words each; the figure is bytes of body per second.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "AI/LLMWire.h"
#include "AI/SSEParser.h"

namespace {

using corvane::LLMProviderKind;

std::string chatBody(std::size_t bytes) {
    std::string out;
    for (int k = 0; out.size() < bytes; ++k)
        out +=
            "data: {\"id\":\"chatcmpl-1\",\"object\":\"chat.completion.chunk\",\"choices\":[{\"index\":0,"
            "\"delta\":{\"content\":\" word" +
            std::to_string(k) + " caf\\u00e9\"},\"finish_reason\":null}]}\n\n";
    return out + "data: [DONE]\n\n";
}

std::string messagesBody(std::size_t bytes) {
    std::string out;
    for (int k = 0; out.size() < bytes; ++k)
        out +=
            "event: content_block_delta\ndata: {\"type\":\"content_block_delta\",\"index\":0,\"delta\":"
            "{\"type\":\"text_delta\",\"text\":\" word" +
            std::to_string(k) + " caf\u00E9\"}}\n\n";
    return out + "event: message_stop\ndata: {\"type\":\"message_stop\"}\n\n";
}

void decode(benchmark::State& state, LLMProviderKind kind, const std::string& body) {
    for (auto _ : state) {
        corvane::SSEParser parser;
        std::size_t characters = 0;
        std::string_view rest = body;
        while (!rest.empty()) {
            const std::size_t feed = rest.find('\n');
            const std::string_view line = rest.substr(0, feed);
            rest.remove_prefix(feed == std::string_view::npos ? rest.size() : feed + 1);
            if (const auto event = parser.feed(line)) {
                const auto delta = corvane::LLMWire::streamDelta(kind, event->data);
                if (delta && *delta) characters += (*delta)->size();
            }
        }
        benchmark::DoNotOptimize(characters);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(body.size()));
}

void BM_DecodeChatStream(benchmark::State& state) {
    decode(state, LLMProviderKind::openAI, chatBody(static_cast<std::size_t>(state.range(0))));
}
void BM_DecodeMessagesStream(benchmark::State& state) {
    decode(state, LLMProviderKind::anthropic, messagesBody(static_cast<std::size_t>(state.range(0))));
}

BENCHMARK(BM_DecodeChatStream)->Arg(1 << 20);
BENCHMARK(BM_DecodeMessagesStream)->Arg(1 << 20);

}  // namespace

BENCHMARK_MAIN();
