/*
 * Keeps the page, button titles and motion settings of an onboarding and turns presses into page
 * moves or closing signals. Buttons, keys and named actions meet in perform(Action), except that
 * the main button on the last page emits finished itself. A pager decides whether a move is
 * possible; the shell then stores the direction and page and signals the change.
 */
#include "Kit/qt/TandrelOnboardingShell.h"

#include <algorithm>

#include "Kit/core/TandrelOnboardingMotion.h"

namespace corvane {

// A count of zero or less becomes 1, so there is always a page to show.
TandrelOnboardingShell::TandrelOnboardingShell(int pageCount, QString finishTitle, QObject* parent)
    : QObject(parent), pageCount_(std::max(pageCount, 1)), finishTitle_(std::move(finishTitle)) {}

void TandrelOnboardingShell::setPage(int page) {
    // Setting the same page again emits nothing. A direct call leaves direction_ as the last
    // successful move set it.
    if (page == page_) return;
    page_ = page;
    Q_EMIT pageChanged();
    Q_EMIT changed();
}

void TandrelOnboardingShell::setFinishTitle(const QString& title) {
    if (title == finishTitle_) return;
    finishTitle_ = title;
    Q_EMIT changed();
}

void TandrelOnboardingShell::setContinueIsPrimary(bool primary) {
    if (primary == continueIsPrimary_) return;
    continueIsPrimary_ = primary;
    Q_EMIT changed();
}

void TandrelOnboardingShell::setReduceMotion(bool on) {
    if (on == reduceMotion_) return;
    reduceMotion_ = on;
    Q_EMIT changed();
}

QString TandrelOnboardingShell::mainTitle() const {
    return pager().isLast() ? finishTitle_ : tr("Continue");
}

QString TandrelOnboardingShell::pageLabel() const {
    const auto [number, count] = pager().pageNumber();
    return tr("Page %1 of %2").arg(number).arg(count);
}

// The result depends on direction_, so it must be read after perform has stored the new direction.
double TandrelOnboardingShell::insertionOffset() const {
    return TandrelOnboardingMotion::insertionOffset(direction_, reduceMotion_);
}

QVariantMap TandrelOnboardingShell::pageAnimation() const {
    const auto animation = TandrelOnboardingMotion::pageAnimation(reduceMotion_);
    // The factor 1000 gives whole milliseconds, cutting off any fraction: 0.25 becomes 250.
    return {{"spring", animation.spring},
            {"durationMs", int(animation.duration * 1000)},
            {"responseMs", int(animation.response * 1000)},
            {"dampingFraction", animation.dampingFraction}};
}

void TandrelOnboardingShell::perform(const QString& action) {
    // A name outside these four is ignored without a signal.
    if (action == QStringLiteral("back")) perform(Action::back);
    else if (action == QStringLiteral("next")) perform(Action::next);
    else if (action == QStringLiteral("finish")) perform(Action::finish);
    else if (action == QStringLiteral("dismiss")) perform(Action::dismiss);
}

void TandrelOnboardingShell::pressMain() {
    // The finishing button calls finish directly; Continue goes through next.
    if (pager().isLast()) Q_EMIT finished();
    else perform(Action::next);
}

void TandrelOnboardingShell::pressKey(const QString& key) {
    using Key = TandrelOnboardingPager::Key;
    // The pager chooses the action for a key; if it answers none, perform does nothing.
    if (key == QStringLiteral("left")) perform(pager().action(Key::leftArrow));
    else if (key == QStringLiteral("right")) perform(pager().action(Key::rightArrow));
    else if (key == QStringLiteral("escape")) perform(pager().action(Key::escape));
}

void TandrelOnboardingShell::perform(Action action) {
    // The move is tried on a local copy, so a refused one returns with the page and direction
    // untouched and no signal sent.
    auto pager = this->pager();
    switch (action) {
        case Action::next:
            if (!pager.goForward()) return;
            break;
        case Action::back:
            if (!pager.goBack()) return;
            break;
        case Action::finish: Q_EMIT finished(); return;
        case Action::dismiss:
            // Without a separate dismiss handler, dismissing counts as finishing; exactly one of
            // the two signals goes out.
            if (handlesDismiss_) Q_EMIT dismissed();
            else Q_EMIT finished();
            return;
        case Action::none: return;
    }
    // The direction first, so that the incoming page already slides in from the right side.
    direction_ = pager.direction;
    // Listeners read the new direction here while page_ is still the old one. setPage then emits
    // pageChanged and changed again, so a move sends changed twice.
    Q_EMIT changed();
    setPage(pager.page);
}

}  // namespace corvane
