// Fuzz target for the readers of what AI providers send and of the mail text sent to them: the
// server-sent events parser fed line by line, the answer, stream, error and model-list readers of
// every provider kind, and the text redactor. Any bytes in: no crash, no hang, and the redactor's
// texts are valid UTF-8 when the input is. Built with AFL++ by ./run-afl-ai; the seed corpus in
// ai-corpus/ replays as an ordinary test, each seed also repeated to a few hundred kilobytes
// against the clock.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "AI/LLMWire.h"
#include "AI/SSEParser.h"
#include "AI/SensitiveTextRedactor.h"
#include "Support/Text.h"

extern "C" int corvaneAIFuzzOne(const std::uint8_t* data, std::size_t size) {
    using namespace corvane;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const LLMProviderKind kinds[] = {LLMProviderKind::apple, LLMProviderKind::localServer, LLMProviderKind::anthropic,
                                     LLMProviderKind::openAI};

    SSEParser parser;
    for (std::size_t start = 0; start <= input.size();) {
        const std::size_t end = std::min(input.find('\n', start), input.size());
        if (const auto event = parser.feed(input.substr(start, end - start)))
            for (const auto kind : kinds) (void)LLMWire::streamDelta(kind, event->data);
        start = end + 1;
    }
    (void)parser.finish();
    for (const auto kind : kinds) {
        (void)LLMWire::completionText(kind, input);
        (void)LLMWire::streamDelta(kind, input);
    }
    (void)LLMWire::error(400, input);
    (void)LLMWire::modelIDs(input);

    const bool valid = text::isValidUtf8(input);
    for (const auto& redacted : {SensitiveTextRedactor::redact(input), SensitiveTextRedactor::hideSignInLinks(input),
                                 SensitiveTextRedactor::hideCodesAndLinks(input), SensitiveTextRedactor::wrapUntrusted(input)})
        if (valid && !text::isValidUtf8(redacted)) __builtin_trap();
    return 0;
}

#ifdef CORVANE_FUZZ_MAIN
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { return corvaneAIFuzzOne(data, size); }
#endif
