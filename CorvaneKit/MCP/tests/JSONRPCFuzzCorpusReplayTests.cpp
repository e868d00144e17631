// Replays the JSONRPC fuzz target's seed corpus (and every crash input added to it) as a test.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "Support/tests/FuzzCorpus.h"

// The build compiles the fuzz target into this test binary.
extern "C" int corvaneJSONRPCFuzzOne(const std::uint8_t* data, std::size_t size);

namespace {

std::filesystem::path corpusDirectory() {
    return corvane::testing::fuzzCorpusFolder(std::filesystem::path(CORVANE_FIXTURES_DIR) / ".." / ".." /
                                              "CorvaneKit" / "MCP" / "fuzz" / "jsonrpc-corpus");
}

void replay(const std::string& bytes) {
    corvaneJSONRPCFuzzOne(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace

TEST(JSONRPCFuzzCorpus, EveryCorpusFileReplays) {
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
    EXPECT_GE(count, 8u);
}

TEST(JSONRPCFuzzCorpus, LargeAndDegenerateInputsReplay) {
    // Shapes too big for the corpus: a line far past the cap, many empty lines, deep nesting.
    const std::string longLine =
        "\x40" + std::string(1 << 20, 'x') + "\n{\"jsonrpc\":\"2.0\",\"method\":\"n\"}\n";
    const std::string emptyLines = "\x3f" + std::string(100000, '\n');
    const std::string deep = "\x3f" + std::string(4000, '[') + "\n";
    for (const std::string* input : {&longLine, &emptyLines, &deep}) replay(*input);
}
