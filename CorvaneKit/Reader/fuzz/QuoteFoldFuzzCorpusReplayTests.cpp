// Replays the reader's quote-folding fuzz target's seed corpus (and every crash input added to
// it) as a test. Built into the reader test binary together with quotefold_fuzz.cpp.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Support/tests/FuzzCorpus.h"

extern "C" int corvaneQuoteFoldFuzzOne(const std::uint8_t* data, std::size_t size);

namespace {

void replay(std::string_view bytes) { corvane::testing::replayFuzzInput(corvaneQuoteFoldFuzzOne, bytes); }

}  // namespace

TEST(QuoteFoldFuzzCorpus, EveryCorpusFileReplays) {
    EXPECT_GE(corvane::testing::replayFuzzCorpus("Reader", "corpus", corvaneQuoteFoldFuzzOne), 12u);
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
