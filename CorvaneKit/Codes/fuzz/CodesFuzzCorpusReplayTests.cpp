// Replays the code finders' fuzz target's seed corpus (and every crash input added to it) as a
// test, and each seed repeated to a few hundred kilobytes within a time bound. Built into the
// codes test binary together with codes_fuzz.cpp.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

#include "Support/tests/FuzzCorpus.h"

extern "C" int corvaneCodesFuzzOne(const std::uint8_t* data, std::size_t size);

TEST(CodesFuzzCorpus, EveryCorpusFileReplays) {
    EXPECT_GE(corvane::testing::replayFuzzCorpus("Codes", "codes-corpus", corvaneCodesFuzzOne), 9u);
}

TEST(CodesFuzzCorpus, EveryCorpusFileRepeatedReplaysInTime) {
    EXPECT_GE(corvane::testing::replayGrownFuzzCorpus("Codes", "codes-corpus", corvaneCodesFuzzOne), 9u);
}
