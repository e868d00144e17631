// Replays the autoconfiguration readers' fuzz corpus (and every crash input added to it) as a test.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "Support/tests/FuzzCorpus.h"

// The build compiles the fuzz target into this test binary.
extern "C" int corvaneXmlFuzzOne(const std::uint8_t* data, std::size_t size);

TEST(XmlFuzzCorpus, EveryCorpusFileReplays) {
    const std::filesystem::path corpus =
        corvane::testing::fuzzCorpusFolder(std::filesystem::path(CORVANE_SIGNIN_FUZZ_DIR) / "corpus");
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        SCOPED_TRACE(entry.path().filename().string());
        corvaneXmlFuzzOne(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        ++count;
    }
    EXPECT_GE(count, 10u);
}
