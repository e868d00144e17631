#include "List/core/ListMotion.h"

namespace corvane {

void ListMotion::run(const std::function<void()>& change) {
    // Left again however the change ends, so a throwing change leaves no later one in motion.
    struct Inside {
        Inside() { ++depth_; }
        ~Inside() { --depth_; }
        Inside(const Inside&) = delete;
        Inside& operator=(const Inside&) = delete;
    } inside;
    change();
}

void ListMotion::spring(const SpringAnimation&, const std::function<void()>& change) { run(change); }

}  // namespace corvane
