#pragma once
// The paging arithmetic of every onboarding flow: how many pages, which one shows, which way the
// last move went, and what a navigation key means on the current page.
#include <utility>

namespace corvane {

struct TandrelOnboardingPager {
    enum class Direction { forward, backward };
    enum class Key { leftArrow, rightArrow, returnKey, escape };
    enum class Action { back, next, finish, dismiss, none };

    int pageCount = 1;
    int page = 0;
    Direction direction = Direction::forward;

    // A count below 1 is 1; the page is clamped into the pages.
    TandrelOnboardingPager(int pageCount, int page);

    static int clamp(int page, int pageCount);

    bool isFirst() const { return page == 0; }
    bool isLast() const { return page == pageCount - 1; }
    bool canGoBack() const { return page != 0; }
    bool canGoForward() const { return page != pageCount - 1; }
    // One-based position and the total.
    std::pair<int, int> pageNumber() const { return {page + 1, pageCount}; }

    // Each moves and sets the direction, or changes nothing and answers false at the end.
    bool goForward();
    bool goBack();
    // The clamped page; the direction follows the move (unchanged when there is none).
    int goTo(int target);

    Action action(Key key) const;
    // For raw key events: Return is left to the default button, and a suppressed key does nothing.
    Action action(Key key, bool suppressed) const;

    friend bool operator==(const TandrelOnboardingPager&, const TandrelOnboardingPager&) = default;
};

}  // namespace corvane
