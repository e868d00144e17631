// Replays the Markdown renderer's fuzz corpus (and every crash input added to it) as a test.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "MIME/tests/HostileHTML.h"
#include "Support/tests/FuzzCorpus.h"

// The build compiles the fuzz target into this test binary.
extern "C" int corvaneMarkdownRendererFuzzOne(const std::uint8_t* data, std::size_t size);

namespace {

using corvane::testing::repeated;

void replay(std::string_view bytes) {
    corvane::testing::replayFuzzInput(corvaneMarkdownRendererFuzzOne, bytes);
}

}  // namespace

TEST(MarkdownRendererFuzzCorpus, EveryCorpusFileReplays) {
    EXPECT_GE(
        corvane::testing::replayFuzzCorpus("Compose", "markdown-corpus", corvaneMarkdownRendererFuzzOne), 8u);
}

TEST(MarkdownRendererFuzzCorpus, DegenerateShapesReplay) {
    // Shapes too big for the corpus: long lines of openers that never close, escapes and stars
    // in runs, labels and targets left open, and spans nested deep.
    replay(repeated("**a ", 20000));
    replay(repeated("*a _b ~~c __d `e [f <g ", 5000));
    replay(repeated("\\", 50001) + "*a*" + repeated("*", 50001));
    replay(repeated("[a](", 10000) + ")");
    replay(repeated("[a](.x", 10000) + ")");
    replay(repeated("[a](.x@", 10000) + ")");
    replay(repeated("<http://a b", 10000) + ">");
    replay(repeated("http://a\u0600 ", 10000));
    replay(repeated("[", 20000) + "a" + repeated("](x.co)", 20000));
    replay(repeated("**a\n", 20000));
}
