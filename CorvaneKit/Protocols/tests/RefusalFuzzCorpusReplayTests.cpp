// Replays the refusal and label readers' fuzz corpus (and every crash input added to it) as a
// test, and each seed repeated to a few hundred kilobytes within a time bound.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

#include "Support/tests/FuzzCorpus.h"

// The build compiles the fuzz target into this test binary.
extern "C" int corvaneRefusalFuzzOne(const std::uint8_t* data, std::size_t size);

TEST(RefusalFuzzCorpus, EveryCorpusFileReplays) {
    EXPECT_GE(corvane::testing::replayFuzzCorpus("Protocols", "refusal-corpus", corvaneRefusalFuzzOne), 6u);
}

TEST(RefusalFuzzCorpus, EveryCorpusFileRepeatedReplaysInTime) {
    EXPECT_GE(corvane::testing::replayGrownFuzzCorpus("Protocols", "refusal-corpus", corvaneRefusalFuzzOne), 6u);
}
