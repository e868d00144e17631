// Replays the reader's quote-folding fuzz target's seed corpus (and every crash input added to
// it) as a test. Built into the reader test binary together with quotefold_fuzz.cpp.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "Support/tests/FuzzCorpus.h"

extern "C" int corvaneQuoteFoldFuzzOne(const std::uint8_t* data, std::size_t size);

namespace {

std::filesystem::path corpusDirectory() {
    return corvane::testing::fuzzCorpusFolder(std::filesystem::path(CORVANE_FIXTURES_DIR) / ".." / ".." /
                                             "CorvaneKit" / "Reader" / "fuzz" / "corpus");
}

void replay(const std::string& bytes) {
    corvaneQuoteFoldFuzzOne(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace

TEST(QuoteFoldFuzzCorpus, EveryCorpusFileReplays) {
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

TEST(QuoteFoldFuzzCorpus, LargeAndDegenerateInputsReplay) {
    // Shapes too big for the corpus: deep unclosed quote containers, a long run of stray "<",
    // style sheets that never end.
    std::string deep = "<p>Hi</p>";
    for (int i = 0; i < 20000; ++i) deep += "<blockquote type=\"cite\"><div class=\"gmail_quote\">x ";
    std::string stray;
    for (int i = 0; i < 50000; ++i) stray += "On <a title=\"'<styl";
    std::string sheets;
    for (int i = 0; i < 20000; ++i) sheets += "<style>a{}<p id=\"appendonsend\">From: x";
    for (const std::string* input : {&deep, &stray, &sheets}) replay(*input);
}
