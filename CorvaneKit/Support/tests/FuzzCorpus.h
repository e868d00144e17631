#pragma once
// Where a fuzz target's replay test reads its inputs: the folder's seed corpus, or, when
// CORVANE_FUZZ_REPLAY_DIR is set, another folder such as a fuzzing run's queue (the run-afl
// scripts' `replay`, which runs the replay test built with ASan and UBSan).
#include <cstdlib>
#include <filesystem>

namespace corvane::testing {

inline std::filesystem::path fuzzCorpusFolder(const std::filesystem::path& seedCorpus) {
    if (const char* other = std::getenv("CORVANE_FUZZ_REPLAY_DIR"); other != nullptr && *other != '\0') return other;
    return seedCorpus;
}

}  // namespace corvane::testing
