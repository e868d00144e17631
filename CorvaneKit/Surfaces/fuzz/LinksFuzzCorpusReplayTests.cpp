// Replays the link readers' fuzz target's seed corpus (and every crash input added to it) as a
// test. Built into the folder's test binary together with links_fuzz.cpp.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Support/tests/FuzzCorpus.h"

extern "C" int corvaneLinksFuzzOne(const std::uint8_t* data, std::size_t size);

namespace {

void replay(std::string_view bytes) { corvane::testing::replayFuzzInput(corvaneLinksFuzzOne, bytes); }

}  // namespace

TEST(LinksFuzzCorpus, EveryCorpusFileReplays) {
    EXPECT_GE(corvane::testing::replayFuzzCorpus("Surfaces", "corpus", corvaneLinksFuzzOne), 10u);
}

TEST(LinksFuzzCorpus, LargeAndDegenerateInputsReplay) {
    // Shapes too big for the corpus: a 4 MB body, 20,000 recipients, 100,000 empty fields.
    std::string hugeBody = "mailto:a@example.com?body=";
    while (hugeBody.size() < 4 * 1024 * 1024) hugeBody += "line%0D%0A%E2%80%AE%00";
    std::string manyRecipients = "mailto:?to=";
    for (int i = 0; i < 20000; ++i) manyRecipients += "r" + std::to_string(i) + "@example.com,";
    std::string manyFields = "corvane://compose?";
    for (int i = 0; i < 100000; ++i) manyFields += "&";
    for (const std::string* input : {&hugeBody, &manyRecipients, &manyFields}) replay(*input);
}
