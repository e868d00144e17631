// Replays the trust checks' fuzz target's seed corpus (and every crash input added to it) as a
// test. Built into the trust test binary together with shield_fuzz.cpp.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

#include "Support/tests/FuzzCorpus.h"

extern "C" int corvaneShieldFuzzOne(const std::uint8_t* data, std::size_t size);

TEST(ShieldFuzzCorpus, EveryCorpusFileReplays) {
    EXPECT_GE(corvane::testing::replayFuzzCorpus("Trust", "shield-corpus", corvaneShieldFuzzOne), 10u);
}
