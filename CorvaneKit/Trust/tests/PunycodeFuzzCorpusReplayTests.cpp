// Replays the Punycode codec's fuzz corpus (and every crash input added to it) as a test.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

#include "Support/tests/FuzzCorpus.h"

// The build compiles the fuzz target into this test binary.
extern "C" int corvanePunycodeFuzzOne(const std::uint8_t* data, std::size_t size);

TEST(PunycodeFuzzCorpus, EveryCorpusFileReplays) {
    EXPECT_GE(corvane::testing::replayFuzzCorpus("Trust", "punycode-corpus", corvanePunycodeFuzzOne), 12u);
}
