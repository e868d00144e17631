// Replays the MCPJSON fuzz target's seed corpus (and every crash input added to it) as a test.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

#include "Support/tests/FuzzCorpus.h"

// The build compiles the fuzz target into this test binary.
extern "C" int corvaneMCPJSONFuzzOne(const std::uint8_t* data, std::size_t size);

TEST(MCPJSONFuzzCorpus, EveryCorpusFileReplays) {
    EXPECT_GE(corvane::testing::replayFuzzCorpus("MCP", "mcpjson-corpus", corvaneMCPJSONFuzzOne), 8u);
}
