#pragma once
// Replaying a fuzz target's inputs as an ordinary test: the folder's seed corpus, or, when
// CORVANE_FUZZ_REPLAY_DIR is set, another folder such as a fuzzing run's queue (the run-afl
// scripts' `replay`, which runs the replay test built with ASan and UBSan).
#include <gtest/gtest.h>

#include <chrono>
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

// How much longer the readers take in this build than in an optimised one: the sanitized build
// (the asan preset's, unoptimised too) took up to 30 times as long on the repeated seeds.
#ifdef CORVANE_SANITIZED
inline constexpr double fuzzTimeScale = 30.0;
#else
inline constexpr double fuzzTimeScale = 1.0;
#endif

// Hang detection: every file of the corpus, repeated up to `size` bytes, must be read within
// `seconds` (in an optimised build; fuzzTimeScale times that here). A reader whose work grows
// with the square of its input (a search from every position to the end, a rescan per item)
// takes tens of seconds on a repeated seed of a few hundred kilobytes, where a linear one takes
// milliseconds. The number of inputs run.
inline std::size_t replayGrownFuzzCorpus(const std::filesystem::path& seedCorpus, FuzzTarget target,
                                         std::size_t size = 256 * 1024, double seconds = 4.0) {
    seconds *= fuzzTimeScale;
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(fuzzCorpusFolder(seedCorpus))) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string seed{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (seed.empty()) continue;
        std::string grown;
        grown.reserve(size + seed.size());
        while (grown.size() < size) grown += seed;
        const auto start = std::chrono::steady_clock::now();
        replayFuzzInput(target, grown);
        const double taken = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_LT(taken, seconds) << entry.path().filename().string() << " repeated to " << grown.size() << " bytes";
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
inline std::size_t replayGrownFuzzCorpus(std::string_view folder, std::string_view corpus, FuzzTarget target,
                                         std::size_t size = 256 * 1024, double seconds = 4.0) {
    return replayGrownFuzzCorpus(
        std::filesystem::path(CORVANE_FIXTURES_DIR) / ".." / ".." / "CorvaneKit" / folder / "fuzz" / corpus,
        target, size, seconds);
}
#endif

}  // namespace corvane::testing
