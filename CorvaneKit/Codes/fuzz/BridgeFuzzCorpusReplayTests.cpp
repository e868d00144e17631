// Replays the bridge fuzz target's seed corpus (and every crash input added to it) as a test.
// Built into codes_tests together with bridge_fuzz.cpp.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "Support/tests/FuzzCorpus.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

std::filesystem::path corpusDirectory() {
    return corvane::testing::fuzzCorpusFolder(std::filesystem::path(CORVANE_FIXTURES_DIR) / ".." / ".." /
                                              "CorvaneKit" / "Codes" / "fuzz" / "corpus");
}

void replay(const std::string& bytes) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace

TEST(BridgeFuzzCorpus, EveryCorpusFileReplays) {
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpusDirectory())) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream buffer;
        buffer << in.rdbuf();
        SCOPED_TRACE(entry.path().filename().string());
        replay(buffer.str());
        ++count;
    }
    EXPECT_GE(count, 12u);
}
