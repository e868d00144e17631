// Replays the rich HTML reader's fuzz corpus (and every crash input added to it) as a test.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Support/tests/FuzzCorpus.h"

// The build compiles the fuzz target into this test binary.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

void replay(std::string_view bytes) { corvane::testing::replayFuzzInput(LLVMFuzzerTestOneInput, bytes); }

std::string repeated(const std::string& piece, std::size_t times) {
    std::string out;
    out.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i) out += piece;
    return out;
}

}  // namespace

TEST(ComposeFuzzCorpus, EveryCorpusFileReplays) {
    EXPECT_GE(corvane::testing::replayFuzzCorpus("Compose", "corpus", LLVMFuzzerTestOneInput), 8u);
}

TEST(ComposeFuzzCorpus, DegenerateShapesReplay) {
    // Shapes too big for the corpus: deep nesting of every counted and stacked element, an
    // unterminated comment and attribute, many stray "<", and a wrapper start without its end.
    replay(repeated("<span style=\"font-size:2em\"><a href=\"https://a.example\"><b>x", 20000));
    replay(repeated("<ul><li>a", 5000) + repeated("</ul>", 5000));
    replay(repeated("<blockquote><ol><li>x", 50000));
    replay("<!--" + repeated("-- >", 100000));
    replay("<a href=\"" + repeated("x", 500000));
    replay(repeated("< <1 <", 100000));
    replay(repeated("<div class=\"corvane-quote\"><div class=\"corvane-quote-header\">", 20000));
}
