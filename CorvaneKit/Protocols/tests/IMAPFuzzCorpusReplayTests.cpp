// Replays the IMAP and SMTP readers' fuzz corpus (and every crash input added to it) as a test.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Support/tests/FuzzCorpus.h"

// The build compiles the fuzz target into this test binary.
extern "C" int corvaneImapFuzzOne(const std::uint8_t* data, std::size_t size);

namespace {

void replay(std::string_view bytes) { corvane::testing::replayFuzzInput(corvaneImapFuzzOne, bytes); }

}  // namespace

TEST(IMAPFuzzCorpus, EveryCorpusFileReplays) {
    EXPECT_GE(corvane::testing::replayFuzzCorpus("Protocols", "imap-corpus", corvaneImapFuzzOne), 12u);
}

// The time these take is measured by bench_protocols_hostile.
TEST(IMAPFuzzCorpus, HostileShapesReplay) {
    // Shapes too big for the corpus: deep parentheses, a long line of literal markers, thousands
    // of tiny responses and SMTP continuation lines, and a long run of digits before a brace.
    const char chunkByte = '\x3f';  // chunks of 64 bytes
    replay(chunkByte + std::string("* 1 FETCH ") + std::string(200'000, '(') + "\r\n");
    std::string markers(1, chunkByte);
    for (int i = 0; i < 20'000; ++i) markers += "* 1 FETCH (BODY[] {1}\r\nx)\r\n";
    replay(markers);
    std::string continuations(1, chunkByte);
    for (int i = 0; i < 50'000; ++i) continuations += "250-x\r\n";
    replay(continuations);
    replay(chunkByte + std::string("* OK {") + std::string(100'000, '7') + "}\r\n");
}
