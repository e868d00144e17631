/*
 * Moves through a row of pages and turns keys into actions. The movers keep the page between 0 and
 * pageCount - 1 and record a direction only when the page really changes. action() changes
 * nothing, so its caller must carry the result out.
 */
#include "Kit/core/TandrelOnboardingPager.h"

#include <algorithm>

namespace corvane {

// clamp() applies the same minimum of 1 to the raw count: count 0 and start 5 give one page,
// showing page 0.
TandrelOnboardingPager::TandrelOnboardingPager(int count, int start)
    : pageCount(std::max(count, 1)), page(clamp(start, count)) {}

int TandrelOnboardingPager::clamp(int page, int pageCount) { return std::clamp(page, 0, std::max(pageCount, 1) - 1); }

bool TandrelOnboardingPager::goForward() {
    if (isLast()) return false;
    ++page;
    direction = Direction::forward;
    return true;
}

bool TandrelOnboardingPager::goBack() {
    if (isFirst()) return false;
    --page;
    direction = Direction::backward;
    return true;
}

// With 4 pages, goTo(9) from page 1 lands on 3, forward.
int TandrelOnboardingPager::goTo(int target) {
    const int clamped = clamp(target, pageCount);
    if (clamped != page) {
        direction = clamped < page ? Direction::backward : Direction::forward;
        page = clamped;
    }
    return clamped;
}

TandrelOnboardingPager::Action TandrelOnboardingPager::action(Key key) const {
    switch (key) {
        case Key::leftArrow: return isFirst() ? Action::none : Action::back;
        case Key::rightArrow: return isLast() ? Action::none : Action::next;
        case Key::returnKey: return isLast() ? Action::finish : Action::next;
        case Key::escape: return Action::dismiss;
    }
    return Action::none;
}

TandrelOnboardingPager::Action TandrelOnboardingPager::action(Key key, bool suppressed) const {
    if (suppressed || key == Key::returnKey) return Action::none;
    return action(key);
}

}  // namespace corvane
