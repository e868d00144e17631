#pragma once
// A count of the outbox file work done on this thread, for tests that check a change of one item
// costs one item's work without timing it. Counting is off unless a test opens an
// OutboxWork::Counting on its thread; OutboxStore then adds each decode of the file and each
// item it encodes.
#include <cstddef>

namespace corvane::OutboxWork {

struct Counts {
    std::size_t fileReads = 0;     // the whole file read and decoded
    std::size_t itemsEncoded = 0;  // items turned into JSON text
};

// The counts of the thread's open Counting, or nullptr.
inline Counts*& current() {
    thread_local Counts* counts = nullptr;
    return counts;
}

inline void fileRead() {
    if (Counts* counts = current()) ++counts->fileReads;
}

inline void itemEncoded() {
    if (Counts* counts = current()) ++counts->itemsEncoded;
}

// Counts the outbox file work on this thread while it lives.
class Counting {
public:
    Counting() : previous_(current()) { current() = &counts_; }
    ~Counting() { current() = previous_; }
    Counting(const Counting&) = delete;
    Counting& operator=(const Counting&) = delete;

    const Counts& counts() const { return counts_; }

private:
    Counts counts_;
    Counts* previous_;
};

}  // namespace corvane::OutboxWork
