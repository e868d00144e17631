// Replays the MCP files' fuzz corpus (and every crash input added to it) as a test, and each seed
// repeated to a few hundred kilobytes within a time bound.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

#include "Support/tests/FuzzCorpus.h"

// The build compiles the fuzz target into this test binary.
extern "C" int corvaneMCPFilesFuzzOne(const std::uint8_t* data, std::size_t size);

TEST(MCPFilesFuzzCorpus, EveryCorpusFileReplays) {
    EXPECT_GE(corvane::testing::replayFuzzCorpus("MCP", "mcpfiles-corpus", corvaneMCPFilesFuzzOne), 4u);
}

TEST(MCPFilesFuzzCorpus, EveryCorpusFileRepeatedReplaysInTime) {
    EXPECT_GE(corvane::testing::replayGrownFuzzCorpus("MCP", "mcpfiles-corpus", corvaneMCPFilesFuzzOne), 4u);
}
