// Replays the trust checks' fuzz target's seed corpus (and every crash input added to it) as a
// test. Built into the trust test binary together with shield_fuzz.cpp.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "Support/tests/FuzzCorpus.h"

extern "C" int corvaneShieldFuzzOne(const std::uint8_t* data, std::size_t size);

namespace {

std::filesystem::path corpusDirectory() {
    return corvane::testing::fuzzCorpusFolder(std::filesystem::path(CORVANE_FIXTURES_DIR) / ".." / ".." /
                                             "CorvaneKit" / "Trust" / "fuzz" / "shield-corpus");
}

void replay(const std::string& bytes) {
    corvaneShieldFuzzOne(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace

TEST(ShieldFuzzCorpus, EveryCorpusFileReplays) {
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
    EXPECT_GE(count, 10u);
}
