#pragma once
// A count of the bytes the HTML scanners look at, for tests that check a scan stays linear in
// its input without timing it. Counting is off unless a test opens a ScanWork::Counting on its
// thread; the scanners then add what each step examined.
#include <cstddef>

namespace corvane::ScanWork {

// The running count of the thread's open Counting, or nullptr.
inline std::size_t*& current() {
    thread_local std::size_t* count = nullptr;
    return count;
}

inline void add(std::size_t bytes) {
    if (std::size_t* count = current()) *count += bytes;
}

// Counts the scanners' work on this thread while it lives.
class Counting {
public:
    Counting() : previous_(current()) { current() = &bytes_; }
    ~Counting() { current() = previous_; }
    Counting(const Counting&) = delete;
    Counting& operator=(const Counting&) = delete;

    std::size_t bytes() const { return bytes_; }

private:
    std::size_t bytes_ = 0;
    std::size_t* previous_;
};

}  // namespace corvane::ScanWork
