// Replays the OAuth readers' fuzz corpus (and every crash input added to it) as a test, and each
// seed repeated to a few hundred kilobytes within a time bound.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "Support/tests/FuzzCorpus.h"

// The build compiles the fuzz target into this test binary.
extern "C" int corvaneOAuthFuzzOne(const std::uint8_t* data, std::size_t size);

TEST(OAuthFuzzCorpus, EveryCorpusFileReplays) {
    const std::filesystem::path corpus = std::filesystem::path(CORVANE_SIGNIN_FUZZ_DIR) / "oauth-corpus";
    EXPECT_GE(corvane::testing::replayFuzzCorpus(corpus, corvaneOAuthFuzzOne), 7u);
}

TEST(OAuthFuzzCorpus, EveryCorpusFileRepeatedReplaysInTime) {
    const std::filesystem::path corpus = std::filesystem::path(CORVANE_SIGNIN_FUZZ_DIR) / "oauth-corpus";
    EXPECT_GE(corvane::testing::replayGrownFuzzCorpus(corpus, corvaneOAuthFuzzOne), 7u);
}
