// Replays the autoconfiguration readers' fuzz corpus (and every crash input added to it) as a test.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "Support/tests/FuzzCorpus.h"

// The build compiles the fuzz target into this test binary.
extern "C" int corvaneXmlFuzzOne(const std::uint8_t* data, std::size_t size);

TEST(XmlFuzzCorpus, EveryCorpusFileReplays) {
    const std::filesystem::path corpus = std::filesystem::path(CORVANE_SIGNIN_FUZZ_DIR) / "corpus";
    EXPECT_GE(corvane::testing::replayFuzzCorpus(corpus, corvaneXmlFuzzOne), 10u);
}
