// Replays the file readers' fuzz corpus (and every crash input added to it) as a test, and each
// seed repeated to a few hundred kilobytes within a time bound. Built into the surfaces test
// binary together with files_fuzz.cpp.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

#include "Support/tests/FuzzCorpus.h"

extern "C" int corvaneFilesFuzzOne(const std::uint8_t* data, std::size_t size);

TEST(FilesFuzzCorpus, EveryCorpusFileReplays) {
    EXPECT_GE(corvane::testing::replayFuzzCorpus("Surfaces", "files-corpus", corvaneFilesFuzzOne), 7u);
}

TEST(FilesFuzzCorpus, EveryCorpusFileRepeatedReplaysInTime) {
    EXPECT_GE(corvane::testing::replayGrownFuzzCorpus("Surfaces", "files-corpus", corvaneFilesFuzzOne), 7u);
}
