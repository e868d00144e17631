// Replays the iCalendar fuzz target's seed corpus (and every crash input added to it) as a test.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "Support/tests/FuzzCorpus.h"

// The build compiles the fuzz target into this test binary.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

std::filesystem::path corpusDirectory() {
    return corvane::testing::fuzzCorpusFolder(std::filesystem::path(CORVANE_FIXTURES_DIR) / ".." / ".." /
                                             "CorvaneKit" / "Calendar" / "fuzz" / "corpus");
}

void replay(const std::string& bytes) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace

TEST(CalendarFuzzCorpus, EveryCorpusFileReplays) {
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
    EXPECT_GE(count, 9u);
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
