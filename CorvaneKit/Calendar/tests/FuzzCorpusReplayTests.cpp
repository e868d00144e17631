// Replays the iCalendar fuzz target's seed corpus (and every crash input added to it) as a test.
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

TEST(CalendarFuzzCorpus, EveryCorpusFileReplays) {
    EXPECT_GE(corvane::testing::replayFuzzCorpus("Calendar", "corpus", LLVMFuzzerTestOneInput), 15u);
}

TEST(CalendarFuzzCorpus, LargeAndDegenerateInputsReplay) {
    // Shapes too big for the corpus: 20,000 properties, a 4 MB folded line, many components.
    std::string manyProperties = "BEGIN:VCALENDAR\n";
    for (int i = 0; i < 20000; ++i) manyProperties += "X-P" + std::to_string(i) + ";A=\"b;c\":value\\,\n";
    std::string folded = "BEGIN:VCALENDAR\nDESCRIPTION:";
    while (folded.size() < 4 * 1024 * 1024) folded += "abcdefghij\r\n ";
    std::string siblings;
    for (int i = 0; i < 50000; ++i) siblings += "BEGIN:VEVENT\nEND:VEVENT\n";
    for (const std::string* input : {&manyProperties, &folded, &siblings}) replay(*input);
}
