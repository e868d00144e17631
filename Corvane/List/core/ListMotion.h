#pragma once
// Whether a list change runs inside the list's spring: the changes the list starts itself and
// animates (rows archived, trashed, moved to Junk or muted away, a sender group or the pinned
// section folded, another inbox tab or grouping) run through `run`, and only the rows they insert
// move in. Rows that come any other way (a search's results, another mailbox, a page of older
// mail, new mail) stand in their places at once. Main thread only.
#include <functional>

namespace corvane {

struct SpringAnimation;

class ListMotion {
public:
    // Runs `change` inside the spring.
    static void run(const std::function<void()>& change);
    // The store's port for a list change inside a spring animation (`MailStore::animateListChange`):
    // the one spring the list has, whatever the animation asks for.
    static void spring(const SpringAnimation& animation, const std::function<void()>& change);
    // A change runs inside the spring now.
    static bool running() { return depth_ > 0; }

private:
    static inline int depth_ = 0;
};

}  // namespace corvane
