// Replays the Authentication-Results reader's fuzz corpus (and every crash input added to it) as a test.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Support/tests/FuzzCorpus.h"

// The build compiles the fuzz target into this test binary.
extern "C" int corvaneAuthResultsFuzzOne(const std::uint8_t* data, std::size_t size);

namespace {

void replay(std::string_view bytes) { corvane::testing::replayFuzzInput(corvaneAuthResultsFuzzOne, bytes); }

}  // namespace

TEST(AuthResultsFuzzCorpus, EveryCorpusFileReplays) {
    EXPECT_GE(corvane::testing::replayFuzzCorpus("Trust", "authresults-corpus", corvaneAuthResultsFuzzOne),
              12u);
}

TEST(AuthResultsFuzzCorpus, LargeAndDegenerateInputsReplay) {
    // Shapes too big for the corpus: deep comments, many segments, many fields, a long quoted value.
    std::string deep = "x; dkim=pass " + std::string(200000, '(') + std::string(200000, ')') + "; spf=pass";
    std::string segments = "x";
    for (int i = 0; i < 50000; ++i) segments += "; dkim=pass header.d=d" + std::to_string(i) + ".example";
    std::string fields;
    for (int i = 0; i < 5000; ++i)
        fields += "Authentication-Results: mx.icloud.com; dkim=pass header.d=a.example\n";
    fields += "\n";
    std::string quoted = "x; spf=pass reason=\"" + std::string(1 << 20, ';') + "\"";
    std::string spaced = "x; dkim";
    for (int i = 0; i < 50000; ++i) spaced += " = ";
    for (const std::string* input : {&deep, &segments, &fields, &quoted, &spaced}) replay(*input);
}
