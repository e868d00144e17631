// Replays the MIME fuzz target's seed corpus (and every crash input added to it) as a test.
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

}  // namespace

TEST(MIMEFuzzCorpus, EveryCorpusFileReplays) {
    EXPECT_GE(corvane::testing::replayFuzzCorpus("MIME", "corpus", LLVMFuzzerTestOneInput), 12u);
}

TEST(MIMEFuzzCorpus, LargeAndDegenerateInputsReplay) {
    // Shapes too big for the corpus: 2,000 header fields, a 10 MB single line, many empty parts.
    std::string manyFields;
    for (int i = 0; i < 2000; ++i) manyFields += "X-Field-" + std::to_string(i) + ": value, a@b.example\n";
    manyFields += "\nbody";

    std::string longLine = "Subject: long\n\n";
    while (longLine.size() < 10 * 1024 * 1024) longLine += "> see http://a.example/?q=1&r=<2> ";

    std::string emptyParts = "Content-Type: multipart/alternative; boundary=b\n\n";
    for (int i = 0; i < 50000; ++i) emptyParts += "--b\n";

    std::string longAddress = "To: ";
    for (int i = 0; i < 100000; ++i) longAddress += "(\"<";

    // Their time is measured by bench_mime_hostile.
    for (const std::string* input : {&manyFields, &longLine, &emptyParts, &longAddress}) replay(*input);
}
