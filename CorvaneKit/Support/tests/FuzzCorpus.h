#pragma once
// Replaying a fuzz target's inputs as an ordinary test: the folder's seed corpus, or, when
// CORVANE_FUZZ_REPLAY_DIR is set, another folder such as a fuzzing run's queue (the run-afl
// scripts' `replay`, which runs the replay test built with ASan and UBSan).
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace corvane::testing {

// A fuzz target's entry point: LLVMFuzzerTestOneInput or a named one.
using FuzzTarget = int (*)(const std::uint8_t* data, std::size_t size);

inline std::filesystem::path fuzzCorpusFolder(const std::filesystem::path& seedCorpus) {
    if (const char* other = std::getenv("CORVANE_FUZZ_REPLAY_DIR"); other != nullptr && *other != '\0')
        return other;
    return seedCorpus;
}

inline void replayFuzzInput(FuzzTarget target, std::string_view bytes) {
    target(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

// Feeds every file of the corpus (or of the folder CORVANE_FUZZ_REPLAY_DIR names) to the target,
// naming the file in any failure; the number of files replayed.
inline std::size_t replayFuzzCorpus(const std::filesystem::path& seedCorpus, FuzzTarget target) {
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(fuzzCorpusFolder(seedCorpus))) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        SCOPED_TRACE(entry.path().filename().string());
        replayFuzzInput(target, bytes);
        ++count;
    }
    return count;
}

#ifdef CORVANE_FIXTURES_DIR
// The same for the seed corpus `corpus` in the fuzz/ folder of the library folder `folder`.
inline std::size_t replayFuzzCorpus(std::string_view folder, std::string_view corpus, FuzzTarget target) {
    return replayFuzzCorpus(
        std::filesystem::path(CORVANE_FIXTURES_DIR) / ".." / ".." / "CorvaneKit" / folder / "fuzz" / corpus,
        target);
}
#endif

}  // namespace corvane::testing
