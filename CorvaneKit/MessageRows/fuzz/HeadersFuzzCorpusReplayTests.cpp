// Replays the list and thread header readers' fuzz corpus (and every crash input added to it) as
// a test, and each seed repeated to a few hundred kilobytes within a time bound. Built into the
// message rows test binary together with headers_fuzz.cpp.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

#include "Support/tests/FuzzCorpus.h"

extern "C" int corvaneHeadersFuzzOne(const std::uint8_t* data, std::size_t size);

TEST(HeadersFuzzCorpus, EveryCorpusFileReplays) {
    EXPECT_GE(corvane::testing::replayFuzzCorpus("MessageRows", "headers-corpus", corvaneHeadersFuzzOne), 8u);
}

TEST(HeadersFuzzCorpus, EveryCorpusFileRepeatedReplaysInTime) {
    EXPECT_GE(corvane::testing::replayGrownFuzzCorpus("MessageRows", "headers-corpus", corvaneHeadersFuzzOne), 8u);
}
