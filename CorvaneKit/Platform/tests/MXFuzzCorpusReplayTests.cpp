// Replays the MX and SRV record readers' fuzz corpus (and every crash input added to it) as a
// test, and each seed repeated to a few hundred kilobytes within a time bound.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

#include "Support/tests/FuzzCorpus.h"

// The build compiles the fuzz target into this test binary.
extern "C" int corvaneMXFuzzOne(const std::uint8_t* data, std::size_t size);

TEST(MXFuzzCorpus, EveryCorpusFileReplays) {
    EXPECT_GE(corvane::testing::replayFuzzCorpus("Platform", "mx-corpus", corvaneMXFuzzOne), 5u);
}

TEST(MXFuzzCorpus, EveryCorpusFileRepeatedReplaysInTime) {
    EXPECT_GE(corvane::testing::replayGrownFuzzCorpus("Platform", "mx-corpus", corvaneMXFuzzOne), 5u);
}
