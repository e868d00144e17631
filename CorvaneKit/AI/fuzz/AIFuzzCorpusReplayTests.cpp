// Replays the AI readers' fuzz target's seed corpus (and every crash input added to it) as a
// test, and each seed repeated to a few hundred kilobytes within a time bound. Built into the AI
// test binary together with ai_fuzz.cpp.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

#include "Support/tests/FuzzCorpus.h"

extern "C" int corvaneAIFuzzOne(const std::uint8_t* data, std::size_t size);

TEST(AIFuzzCorpus, EveryCorpusFileReplays) {
    EXPECT_GE(corvane::testing::replayFuzzCorpus("AI", "ai-corpus", corvaneAIFuzzOne), 8u);
}

TEST(AIFuzzCorpus, EveryCorpusFileRepeatedReplaysInTime) {
    EXPECT_GE(corvane::testing::replayGrownFuzzCorpus("AI", "ai-corpus", corvaneAIFuzzOne), 8u);
}
