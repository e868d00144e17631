// Replays the JSONRPC fuzz target's seed corpus (and every crash input added to it) as a test.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Support/tests/FuzzCorpus.h"

// The build compiles the fuzz target into this test binary.
extern "C" int corvaneJSONRPCFuzzOne(const std::uint8_t* data, std::size_t size);

namespace {

void replay(std::string_view bytes) { corvane::testing::replayFuzzInput(corvaneJSONRPCFuzzOne, bytes); }

}  // namespace

TEST(JSONRPCFuzzCorpus, EveryCorpusFileReplays) {
    EXPECT_GE(corvane::testing::replayFuzzCorpus("MCP", "jsonrpc-corpus", corvaneJSONRPCFuzzOne), 8u);
}

TEST(JSONRPCFuzzCorpus, LargeAndDegenerateInputsReplay) {
    // Shapes too big for the corpus: a line far past the cap, many empty lines, deep nesting.
    const std::string longLine =
        "\x40" + std::string(1 << 20, 'x') + "\n{\"jsonrpc\":\"2.0\",\"method\":\"n\"}\n";
    const std::string emptyLines = "\x3f" + std::string(100000, '\n');
    const std::string deep = "\x3f" + std::string(4000, '[') + "\n";
    for (const std::string* input : {&longLine, &emptyLines, &deep}) replay(*input);
}
