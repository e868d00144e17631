/*
 * Keeps one count pointer per thread, null until it is set.
 */
#include "Trust/ScanWork.h"

namespace corvane::ScanWork {

std::size_t*& current() {
    thread_local std::size_t* count = nullptr;
    return count;
}

}  // namespace corvane::ScanWork
