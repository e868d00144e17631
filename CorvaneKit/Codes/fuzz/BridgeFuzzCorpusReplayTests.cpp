// Replays the bridge fuzz target's seed corpus (and every crash input added to it) as a test.
// Built into codes_tests together with bridge_fuzz.cpp.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Support/tests/FuzzCorpus.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

TEST(BridgeFuzzCorpus, EveryCorpusFileReplays) {
    EXPECT_GE(corvane::testing::replayFuzzCorpus("Codes", "corpus", LLVMFuzzerTestOneInput), 12u);
}
