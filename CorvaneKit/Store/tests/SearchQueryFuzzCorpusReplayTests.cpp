// Replays the search language's fuzz corpus (and every crash input added to it) as a test.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "Support/tests/FuzzCorpus.h"

// The build compiles the fuzz target into this test binary.
extern "C" int corvaneSearchQueryFuzzOne(const std::uint8_t* data, std::size_t size);

namespace {

std::filesystem::path corpusDirectory() {
    return corvane::testing::fuzzCorpusFolder(std::filesystem::path(CORVANE_STORE_FUZZ_DIR) / "corpus");
}

void replay(const std::string& bytes) {
    corvaneSearchQueryFuzzOne(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

TEST(SearchQueryFuzzCorpus, EveryCorpusFileReplays) {
    const std::filesystem::path corpus = corpusDirectory();
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        SCOPED_TRACE(entry.path().filename().string());
        replay(std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
        ++count;
    }
    EXPECT_GE(count, 10u);
}

}  // namespace
